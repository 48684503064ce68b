// The reaction model of one reaction location (a phase region of a unit
// model, or one point of a plug-flow reactor): the state and results of
// its base, the concentration models, and one reaction distribution per
// reaction, whose rate sub-models compute each RATE. Its own equations
// give each active phase's molar weight, every component's net generation
// rate in every active phase, and the heat-of-reaction corrections.
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "kinetics/configuration_models.h"
#include "kinetics/mf2conc.h"
#include "kinetics/reaction_distribution.h"

#define QV_ZOTRXNMODEL_MEMBERS(M)                                                                       \
  M(Prop, QV_External<brindle::ArrayI<QV_ZOTRXNCFGMODEL>>, IRXNCFGMODEL, nullptr)                       \
  M(Array, brindle::ArrayS<QV_ZOTRXNSTATUS>, RXNSTATUS, nullptr, BRINDLE_CFG_SET(IRXNCFG, RXNSET))      \
  M(Array, brindle::ArrayI<QV_MF2CONC>, DRVFORCE, nullptr, BRINDLE_CFG_SET(IRXNCFG, CONCTYPESET))       \
  M(Prop, QV_CALCCONC, IDRVFORCE, nullptr)                                                              \
  M(Array, brindle::ArrayI<QV_ZOTCLSDISTUNION>, CLSDIST, nullptr, BRINDLE_CFG_SET(IRXNCFG, CLSSET))       \
  M(Array, brindle::ArrayS<QV_ZOTRXNDISTUNION>, RXNDIST, nullptr, BRINDLE_CFG_SET(IRXNCFG, RXNSET))
class BRINDLE_API QV_ZOTRXNMODEL : public QV_ZOTRXNBASEMODEL {
  BRINDLE_CONTAINER(Model, ZOTRXNMODEL, QV_ZOTRXNBASEMODEL, QV_ZOTRXNMODEL_MEMBERS)
};
BRINDLE_CONTAINER_WRAPPERS(ZOTRXNMODEL)
BRINDLE_DECLARE_ARRAY(I, QV_ZOTRXNMODEL)
