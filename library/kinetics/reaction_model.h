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
  // The sums of the equations, for the current values, at the phase p and
  // the component c of the caller's loops: the phase's mole fractions; its
  // mole fractions weighted by the configuration model's molar weights;
  // the component's generation in the phase over its reactions (activity
  // times rate times coefficient); the phase's heat-of-reaction correction;
  // the corrections of all phases.
  double Sigma139397792(QV_StringSetIter& p);
  double Sigma139398384(QV_StringSetIter& p);
  double Sigma139401096(QV_StringSetIter& c, QV_StringSetIter& p);
  double Sigma139403856(QV_StringSetIter& p);
  double Sigma139405464();
};
BRINDLE_CONTAINER_WRAPPERS(ZOTRXNMODEL)
BRINDLE_DECLARE_ARRAY(I, QV_ZOTRXNMODEL)
