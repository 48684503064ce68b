// The polymer stream: a material stream that carries a polymer's
// attributes besides its flows, composition and phase properties (moments
// composite, per catalyst site, live, aggregate and dissociated; segment,
// site and catalyst attributes; average molecular weights; the sample
// points of the molecular-weight distribution).
//
// Its members are rows, in registration order (frame/container.h): the
// global links, the ports, the basis and option parameters and component
// subsets, the flow, composition and phase-property variables, the
// property sub-models with their internal index sets, the polymer options
// and attribute selections, and the attribute variables. The stream
// sensor's externals "TSTREAM" and "Z" are the stream's "T" and "ZN".
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "frame/indexed_arrays.h"
#include "frame/scripts.h"
#include "ports/material_ports.h"
#include "properties/flash2.h"
#include "properties/flash2w.h"
#include "properties/flash3.h"
#include "properties/liquids.h"
#include "properties/single_phase.h"
#include "streams/polymer_inlet_sigmas.h"
#include "streams/polymer_attribute_sigmas.h"
#include "streams/polymer_sigmas.h"
#include "submodels/fractions.h"
#include "streams/stream_rows.h"
#include "submodels/stream_sensor.h"
#include "types/parameters/globals.h"
#include "types/parameters/host_arrays.h"
#include "types/parameters/parameter_types.h"
#include "types/variables/string_arrays.h"
#include "types/variables/variable_types.h"

// clang-format off
#define QV_POLYMERSTREAM_GLOBALS(M) \
  M(Global, QV_Global<QV_REALPARAMETER>, ASEFLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, ASSFLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, ASSMOM_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, ASTMOM_SCALE, nullptr) \
  M(Global, QV_Global<QV_STRINGSET>, ATTSET, nullptr) \
  M(Global, QV_Global<QV_STRINGSET>, CATATTSET, nullptr) \
  M(Global, QV_Global<QV_STRINGSET>, CATSITEATTSET, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, CDSFLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, CIONFLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, CIS_FLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, CISFLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, CPSFLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, CVSFLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_ONOFF>, DISTRIBUTION, "Switch for Polymer MWD") \
  M(Global, QV_Global<QV_DISTTYPES>, DISTTYPE, "Distribution plot style: MWD or CLD") \
  M(Global, QV_Global<QV_REALPARAMETER>, DSEFLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, DSSFLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, DSSMOM_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, DSTMOM_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, FRAGFLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_FLASHMODE>, GLOBALFLASHBASIS, "Global flash calculation method") \
  M(Global, QV_Global<QV_NOTYPE>, GLOBALMAX_SITES, nullptr) \
  M(Global, QV_Global<QV_LOGICALPARAMETER>, GLOBALPDRIVEN, "Simulation is pressure driven") \
  M(Global, QV_Global<QV_REALPARAMETER>, HTHFLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, LCB_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, LEFLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, LSFLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, LSMOM_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, LSTMOM_SCALE, nullptr) \
  M(Global, QV_Global<QV_INTEGERPARAMETER>, NPTSMWD, "Number of points sampled in calculation of MWD") \
  M(Global, QV_Global<QV_REALPARAMETER>, P0FLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_YESNO>, POLYMERSTREAMATTS, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, PT0FLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, SATFLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, SCB_SCALE, nullptr) \
  M(Global, QV_Global<QV_STRINGSET>, SEGATTSET, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, SFLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_STRINGSET>, SITEATTSET, nullptr) \
  M(Global, QV_Global<QV_STRINGSET>, SITESEGATTSET, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, SMOM_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, TDBFLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, TMOM_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, TRANSFLO_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, UPDATEVERSION, nullptr) \
  M(Global, QV_Global<QV_INTEGERPARAMETER>, UPPER, "Upper limit on distribution") \
  M(Global, QV_Global<QV_REALPARAMETER>, XFLOW_SCALE, nullptr) \
  M(Global, QV_Global<QV_REALPARAMETER>, ZMOM_SCALE, nullptr)

// The ports, the basis, mode and option parameters and the component
// subsets, and the flow, composition and phase-property variables. The
// specified arrays (ZR to FVLSTDCR) are over FEEDINDEX, the standard-volume
// arrays and concentrations over FEEDINDEX1.
#define QV_POLYMERSTREAM_MATERIAL(M) \
  M(Port, QV_MATERIALPORTRP, IN_F, "Input, (Optional)", QV_DIRINPUT, QV_HOSTPORTMATERIAL) \
  M(Port, QV_MATERIALPORTRP, OUT_P, "Output, (Optional)", QV_DIROUTPUT, QV_HOSTPORTMATERIAL) \
  BRINDLE_STREAM_BASIS_ROWS(M) \
  M(Prop, QV_STRINGSET, L1COMPS, nullptr) \
  M(Prop, QV_STRINGSET, L2COMPS, nullptr) \
  M(Prop, QV_STRINGSET, ASSAYNAMES, nullptr) \
  M(Prop, QV_STRINGSET, BLENDNAMES, nullptr) \
  M(Prop, QV_YESNO, SENSORACTIVE, "Stream sensor is active") \
  M(Prop, QV_PASSTHROUGHVAL, PASSTHROUGH, "Input to output connection") \
  M(Prop, QV_FLASHMODE, FLASHBASIS, "Basis for solving flash") \
  BRINDLE_STREAM_FLOW_ROWS(M, QV_FLOW_MOL, QV_FLOW_MASS, QV_FLOW_VOL, FEEDINDEX1) \
  BRINDLE_STREAM_STATE_ROWS(M)

// The stream sensor, over its internal index set: its links "TSTREAM" and
// "Z" find the stream's "T" and "ZN", the others the stream's properties of
// their own names.
#define QV_POLYMERSTREAM_SENSOR(M)                 \
  M(Prop, QV_INTEGERSET, QV_SSENSOR_SET1, nullptr) \
  M(Mapped, brindle::ArrayI<QV_STRMSENSOR>, SSENSOR, nullptr, "TSTREAM=T,Z=ZN", QV_SSENSOR_SET1)

// The property sub-models, each over its internal index set (registered
// before it), the assays and blends by name, and the stream sensor.
#define QV_POLYMERSTREAM_SUBMODELS(M) \
  BRINDLE_PROPERTY_SUBMODEL_ROWS(M) \
  M(Array, brindle::ArrayS<QV_ASSAY>, ASSAYS, nullptr, ASSAYNAMES) \
  M(Array, brindle::ArrayS<QV_BLEND>, BLENDS, nullptr, BLENDNAMES) \
  QV_POLYMERSTREAM_SENSOR(M)

// The polymer options, the polymer, catalyst and segment sets, the sites
// and the attribute selections; the attribute arrays of the feed over them.
#define QV_POLYMERSTREAM_SELECTIONS(M) \
  M(Prop, QV_REALPARAMETER, EPS, nullptr) \
  M(Prop, QV_YESNO, POLYMER_IN_STREAM, "Yes if stream contains any polymer") \
  M(Prop, QV_YESNO, CATALYST_IN_STREAM, "Yes if stream contains any ZN catalyst") \
  M(Prop, QV_YESNO, DERIVEDATTRIBUTES, "Calculate derived polymer attributes?") \
  M(Prop, QV_STRINGSET, POLYMER, nullptr) \
  M(Prop, QV_STRINGSET, CATALYST, nullptr) \
  M(Prop, QV_STRINGSET, SEGMENTS, nullptr) \
  M(Prop, QV_STRINGPARAMETER, ASEG, nullptr) \
  M(Prop, QV_INTEGERPARAMETER, NSITES, nullptr) \
  M(Prop, QV_INTEGERSET, SITES, nullptr) \
  M(Prop, QV_STRINGSET, POLYATTSEL, nullptr) \
  M(Prop, QV_STRINGSET, CATATTSEL, nullptr) \
  M(Prop, QV_STRINGSET, ATTS, nullptr) \
  M(Prop, QV_STRINGSET, SEGATTS, nullptr) \
  M(Prop, QV_STRINGSET, SITEATTS, nullptr) \
  M(Prop, QV_STRINGSET, SITESEGATTS, nullptr) \
  M(Prop, QV_STRINGSET, CATATTS, nullptr) \
  M(Prop, QV_STRINGSET, CATSITEATTS, nullptr) \
  M(Prop, QV_STRINGSET, ALLATTS, nullptr) \
  M(Array, brindle::ArrayS<QV_REALPARAMETER>, POLSCALES, nullptr, ALLATTS) \
  M(Array, brindle::ArrayS<QV_POLATTRIBUTES>, POLSCALAR, "Scalar atts feed", ATTS) \
  M(Array, brindle::ArraySS<QV_POLATTRIBUTES>, POLSEG, "Seg atts feed", SEGMENTS, SEGATTS) \
  M(Array, brindle::ArrayIS<QV_POLATTRIBUTES>, POLSITE, "Scalar atts feed", SITES, SITEATTS) \
  M(Array, brindle::ArraySIS<QV_POLATTRIBUTES>, POLSITESEG, "Seg atts feed", SEGMENTS, SITES, SITESEGATTS) \
  M(Array, brindle::ArrayS<QV_POLATTRIBUTES>, CATSCALAR, "Scalar atts feed", CATATTS) \
  M(Array, brindle::ArrayIS<QV_POLATTRIBUTES>, CATSITE, "Scalar atts feed", SITES, CATSITEATTS)

// Composite (whole-polymer) attributes, live-polymer attributes and their
// averages; segment arrays are over SEGMENTS.
#define QV_POLYMERSTREAM_COMPOSITE(M) \
  M(Prop, QV_FLOW_MASS, RATE_POL, "Polymer mass flow") \
  M(Prop, QV_FLOW_MASS, RATE_CAT, "Catalyst mass flow") \
  M(Prop, QV_FLOW_MOL, ZMOM, "Composite zeroth moment") \
  M(Prop, QV_FLOW_MOL, FMOM, "Composite first moment") \
  M(Array, brindle::ArrayS<QV_FLOW_MOL>, SFLOW, "Composite segment flow", SEGMENTS) \
  M(Prop, QV_FLOW_MOL, SMOM, "Composite second moment") \
  M(Prop, QV_FLOW_MOL, LSMOM, "Composite live second moment") \
  M(Prop, QV_FLOW_MOL, TMOM, "Composite third moment") \
  M(Prop, QV_ZMOM_MASS, ZMOMC, nullptr) \
  M(Array, brindle::ArrayS<QV_SEG_MASS>, SFLOWC, nullptr, SEGMENTS) \
  M(Prop, QV_SMOM_MASS, SMOMC, nullptr) \
  M(Prop, QV_TMOM_MASS, TMOMC, nullptr) \
  M(Prop, QV_FLOW_MOL, LCB, "Composite long chain branching") \
  M(Prop, QV_FLOW_MOL, SCB, "Composite short chain branching") \
  M(Prop, QV_FLOW_MOL, FRAGFLOW, "Undecomposed initiator fragments") \
  M(Prop, QV_FLOW_MOL, HTHFLOW, "Head-to-head flow") \
  M(Prop, QV_MOLEFRACTION, HTHFRAC, "Head-to-head fraction") \
  M(Array, brindle::ArrayS<QV_FLOW_MOL>, LSFLOW, "Composite live segments", SEGMENTS) \
  M(Array, brindle::ArrayS<QV_FLOW_MOL>, LEFLOW, "Composite live end segments", SEGMENTS) \
  M(Array, brindle::ArrayS<QV_FLOW_MOL>, CIS_FLOW, "Cis isomer flow", SEGMENTS) \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, CIS_FRAC, "Cis isomer fraction", SEGMENTS) \
  M(Array, brindle::ArrayS<QV_FLOW_MOL>, TRANSFLO, "Trans isomer", SEGMENTS) \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, TRANSFRA, "Trans isomer fraction", SEGMENTS) \
  M(Array, brindle::ArrayS<QV_FLOW_MOL>, TDBFLOW, "Terminal double bonds", SEGMENTS) \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, TDBFRAC, "Terminal double bonds fraction", SEGMENTS) \
  M(Array, brindle::ArrayS<QV_FLOW_MOL>, VINYLFLO, "Vinyl isomer", SEGMENTS) \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, VINYLFRA, "Vinyl isomer fraction", SEGMENTS) \
  M(Array, brindle::ArrayS<QV_FLOW_MOL>, XFLOW, "Cross link flow", SEGMENTS) \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, XDENSITY, "Cross link density", SEGMENTS) \
  M(Prop, QV_MOLWEIGHT, MWSEG, "Average segment MW") \
  M(Array, brindle::ArrayS<QV_MOLWEIGHT>, MWSEGS, "Segment molweights", SEGMENTS) \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, SFRAC, "Segment molefractions", SEGMENTS) \
  M(Prop, QV_MOLWEIGHT, MWN, "Average distribution MW") \
  M(Prop, QV_MOLWEIGHT, MWW, "Average distribution MW") \
  M(Prop, QV_MOLWEIGHT, MWZ, "Average distribution MW") \
  M(Prop, QV_POSITIVE, DPN, "Av degree of polymerization") \
  M(Prop, QV_POSITIVE, DPW, "Av degree of polymerization") \
  M(Prop, QV_POSITIVE, DPZ, "Av degree of polymerization") \
  M(Prop, QV_POSITIVE, PDI, "Polydispersity Index") \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, LSFRAC, "Live Segment molefractions (1st)", SEGMENTS) \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, LEFRAC, "Live End Segment molefractions (0th)", SEGMENTS) \
  M(Prop, QV_MOLWEIGHT, LMWSEG, "Average live segment MW") \
  M(Prop, QV_POSITIVE, FLCB, "Long chain branching frequency") \
  M(Prop, QV_POSITIVE, FSCB, "Short chain branching frequency") \
  M(Prop, QV_MOLWEIGHT, LMWN, "Live average distribution MW") \
  M(Prop, QV_MOLWEIGHT, LMWW, "Live average distribution MW") \
  M(Prop, QV_POSITIVE, LDPN, "Live Av degree of polymerization") \
  M(Prop, QV_POSITIVE, LDPW, "Live Av degree of polymerization") \
  M(Prop, QV_POSITIVE, LPDI, "Live Polydispersity Index") \
  M(Prop, QV_FLOW_MOL, LZMOM, "Live zeroth moment") \
  M(Prop, QV_FLOW_MOL, LFMOM, "Live first moment") \
  M(Prop, QV_MOLEFRACTION, LPFRAC, "Fraction of live polymer")

// One site's family of attributes (aggregate, dissociated, live): segment
// flows and fractions over (SEGMENTS, SITES), the rest over SITES.
#define QV_POLYMERSTREAM_SITE_FAMILY(M, P, KIND, WHAT) \
  M(Array, brindle::ArraySI<QV_FLOW_MOL>, P##EFLOW, "Site " KIND " end segments", SEGMENTS, SITES) \
  M(Array, brindle::ArraySI<QV_FLOW_MOL>, P##SFLOW, "Site " KIND " segments", SEGMENTS, SITES) \
  M(Array, brindle::ArrayI<QV_FLOW_MOL>, P##SMOM, POLYSITE_##WHAT##_SMOM, SITES) \
  M(Array, brindle::ArrayI<QV_FLOW_MOL>, P##TMOM, POLYSITE_##WHAT##_TMOM, SITES) \
  M(Array, brindle::ArraySI<QV_MOLEFRACTION>, P##SFRAC, POLYSITE_##WHAT##_SFRAC, SEGMENTS, SITES) \
  M(Array, brindle::ArraySI<QV_MOLEFRACTION>, P##EFRAC, POLYSITE_##WHAT##_EFRAC, SEGMENTS, SITES) \
  M(Array, brindle::ArrayI<QV_MOLWEIGHT>, P##MWSEG, POLYSITE_##WHAT##_MWSEG, SITES) \
  M(Array, brindle::ArrayI<QV_MOLWEIGHT>, P##MWN, POLYSITE_##WHAT##_MW, SITES) \
  M(Array, brindle::ArrayI<QV_MOLWEIGHT>, P##MWW, POLYSITE_##WHAT##_MW, SITES) \
  M(Array, brindle::ArrayI<QV_POSITIVE>, P##DPN, POLYSITE_##WHAT##_DP, SITES) \
  M(Array, brindle::ArrayI<QV_POSITIVE>, P##DPW, POLYSITE_##WHAT##_DP, SITES) \
  M(Array, brindle::ArrayI<QV_POSITIVE>, P##PDI, POLYSITE_##WHAT##_PDI, SITES) \
  M(Array, brindle::ArrayI<QV_FLOW_MOL>, P##ZMOM, POLYSITE_##WHAT##_ZMOM, SITES) \
  M(Array, brindle::ArrayI<QV_FLOW_MOL>, P##FMOM, POLYSITE_##WHAT##_FMOM, SITES) \
  M(Array, brindle::ArrayI<QV_MOLEFRACTION>, P##PFRAC, POLYSITE_##WHAT##_PFRAC, SITES)
// The descriptions of the three families.
#define POLYSITE_AGGREGATE_SMOM "Site second moment of aggregate polymer"
// The family table builds its names by pasting: with P = AS and WHAT = AGGREGATE, P##TMOM gives
// the member ASTMOM and POLYSITE_##WHAT##_TMOM gives this macro, whose text becomes the row's
// description. The definitions may stand below the table that uses them because a macro body is
// expanded only where it is used, but all of them must be known before the class expands its
// member list. A family with a new WHAT needs its own full set of eleven endings, SMOM to PFRAC,
// or a pasted name stays an unknown identifier in its row.
#define POLYSITE_AGGREGATE_TMOM "Site third moment of aggregate polymer"
#define POLYSITE_AGGREGATE_SFRAC "Site aggregate Segment molefractions (1st)"
// Serves ASEFRAC, with the same two subscripts as ASSFRAC. The flows that go with the two
// fractions, ASEFLOW and ASSFLOW, have no macro in this list: their text is joined in the row from
// adjacent literals, so KIND must be a string literal, and "aggregate" yields "Site aggregate end
// segments".
#define POLYSITE_AGGREGATE_EFRAC "Site aggregate End Segment molefractions (0th)"
#define POLYSITE_AGGREGATE_MWSEG "Site aggregate average  segment MW"
// One text for two rows, ASMWN and ASMWW, so a change here alters both descriptions and only the
// member name tells them apart. With the degree of polymerization shared in the same way, eleven
// texts cover thirteen rows. The families have no row ending in MWZ or DPZ; those averages exist
// only for the composite (MWZ, DPZ) and for the site as a whole (SMWZ, SDPZ).
#define POLYSITE_AGGREGATE_MW "Site aggregate average distribution MW"
// Shared by ASDPN and ASDPW. By the usual moment definitions these averages are the first moment
// over the zeroth and the second over the first: moments of 2, 200 and 30000 give 100 and 150. The
// moments all have the type QV_FLOW_MOL, so the unit cancels in such a ratio, which agrees with
// the plain QV_POSITIVE type of the averages.
#define POLYSITE_AGGREGATE_DP "Site aggregate Av degree of polymerization"
// Serves ASPDI. In the usual definition the index is the ratio of the two averages above it, so
// 150 over 100 gives 1.5, and it is 1 when all chains have the same length.
#define POLYSITE_AGGREGATE_PDI "Site aggregate Polydispersity Index"
// The zeroth and first moments have their rows near the end of the family, after the averages,
// while the second and third moments stand near its start. Registration follows the rows of the
// table and not these definitions: moving a definition changes nothing, but moving a row in the
// table shifts three members, one in each family.
#define POLYSITE_AGGREGATE_ZMOM "Site aggregate zeroth moment"
#define POLYSITE_AGGREGATE_FMOM "Site aggregate first moment"
#define POLYSITE_AGGREGATE_PFRAC "Site aggregate fraction of polymer"
// The same endings for P = DS, so this text describes DSSMOM. The scale parameters are not
// produced by the family table: DSEFLOW_SCALE, DSSFLOW_SCALE, DSSMOM_SCALE and DSTMOM_SCALE are
// separate rows among the globals, as are their four AS counterparts. A changed prefix would
// rename the fifteen members of the family and leave those global names as they are.
#define POLYSITE_DISSOCIATED_SMOM "Site second moment of dissociated polymer"
#define POLYSITE_DISSOCIATED_TMOM "Site third moment of dissociated polymer"
#define POLYSITE_DISSOCIATED_SFRAC "Site dissociated Segment molefractions (1st)"
// The texts are kept as whole strings for each family because they differ by more than the kind:
// here "end" is in lower case where the aggregate text has "End", and most of the live texts drop
// the word "Site". Building them from KIND would change descriptions that are registered with the
// members, and a change of wording meant for all families has to be made in each of them.
#define POLYSITE_DISSOCIATED_EFRAC "Site dissociated end Segment molefractions (0th)"
#define POLYSITE_DISSOCIATED_MWSEG "Site dissociated average segment MW"
#define POLYSITE_DISSOCIATED_MW "Site dissociated average distribution MW"
#define POLYSITE_DISSOCIATED_DP "Site dissociated Av degree of polymerization"
#define POLYSITE_DISSOCIATED_PDI "Site dissociated Polydispersity Index"
#define POLYSITE_DISSOCIATED_ZMOM "Site dissociated zeroth moment"
#define POLYSITE_DISSOCIATED_FMOM "Site dissociated first moment"
#define POLYSITE_DISSOCIATED_PFRAC "Site dissociated fraction of polymer"
// Serves LSSMOM, from P = LS. The pasted live names lie one letter away from composite ones:
// LSSMOM, LSSFLOW and LSSFRAC are per site, while LSMOM, LSFLOW and LSFRAC belong to the whole
// polymer. The shapes differ too, since LSSFLOW takes a segment and a site, LSFLOW takes a segment
// alone, and LSMOM has no index.
#define POLYSITE_LIVE_SMOM "Site live second moment"
// Serves LSTMOM, which has no composite live counterpart: the composite rows stop at the live
// second moment. It is also the one live family member whose exact name recurs among the global
// scales, as LSTMOM_SCALE.
#define POLYSITE_LIVE_TMOM "Site live third moment"
// From this text to the end of the live family the wording is the same as that of the composite
// live rows: LSSFRAC and LSFRAC, for example, carry one identical description, as do LSMWN and
// LMWN. The description therefore does not show whether a value is for one site or for the whole
// polymer; the member's name and its SITES index do.
#define POLYSITE_LIVE_SFRAC "Live Segment molefractions (1st)"
#define POLYSITE_LIVE_EFRAC "Live End Segment molefractions (0th)"
#define POLYSITE_LIVE_MWSEG "Average live segment MW"
#define POLYSITE_LIVE_MW "Live average distribution MW"
#define POLYSITE_LIVE_DP "Live Av degree of polymerization"
#define POLYSITE_LIVE_PDI "Live Polydispersity Index"
#define POLYSITE_LIVE_ZMOM "Live zeroth moment"
#define POLYSITE_LIVE_FMOM "Live first moment"
// Serves LSPFRAC, the last member of the last family, and reads the same as the composite LPFRAC.
// The description macros are not undefined after use, so their names remain visible in every
// source that includes this header, and another definition of one of them with a different text
// would clash with it.
#define POLYSITE_LIVE_PFRAC "Fraction of live polymer"

// Site attributes, the three site families, site averages, catalyst sites
// and initiator flows, site fractions and branching frequencies, and the
// distribution's sample points.
#define QV_POLYMERSTREAM_SITES(M) \
  M(Array, brindle::ArrayI<QV_FLOW_MOL>, SZMOM, "Site zeroth moment", SITES) \
  M(Array, brindle::ArrayI<QV_FLOW_MOL>, SFMOM, "Site first moment", SITES) \
  M(Array, brindle::ArraySI<QV_FLOW_MOL>, SSFLOW, "Site segment flow", SEGMENTS, SITES) \
  M(Array, brindle::ArrayI<QV_FLOW_MOL>, SSMOM, "Site second moment", SITES) \
  M(Array, brindle::ArrayI<QV_FLOW_MOL>, STMOM, "Site third moment", SITES) \
  M(Array, brindle::ArrayI<QV_FLOW_MOL>, SLCB, "Site long chain branching", SITES) \
  M(Array, brindle::ArrayI<QV_FLOW_MOL>, SSCB, "Site short chain branching", SITES) \
  M(Array, brindle::ArrayI<QV_FLOW_MOL>, SATFLOW, "Site atactic segment flow", SITES) \
  M(Array, brindle::ArrayI<QV_MOLEFRACTION>, SATFRAC, "Site atactic segment fraction", SITES) \
  M(Prop, QV_FLOW_MOL, ATFLOW, "Composite atactic segment flow") \
  M(Prop, QV_MOLEFRACTION, ATFRAC, "Composite atactic segment fraction") \
  QV_POLYMERSTREAM_SITE_FAMILY(M, AS, "aggregate", AGGREGATE) \
  QV_POLYMERSTREAM_SITE_FAMILY(M, DS, "dissociated", DISSOCIATED) \
  QV_POLYMERSTREAM_SITE_FAMILY(M, LS, "live", LIVE) \
  M(Array, brindle::ArrayI<QV_MOLWEIGHT>, SMWSEG, "Average segment MW", SITES) \
  M(Array, brindle::ArraySI<QV_FRACTION>, SSFRAC, "Segment molefractions", SEGMENTS, SITES) \
  M(Array, brindle::ArrayI<QV_MOLWEIGHT>, SMWN, "Average distribution MW", SITES) \
  M(Array, brindle::ArrayI<QV_MOLWEIGHT>, SMWW, "Average distribution MW", SITES) \
  M(Array, brindle::ArrayI<QV_MOLWEIGHT>, SMWZ, "Average distribution MW", SITES) \
  M(Array, brindle::ArrayI<QV_POSITIVE>, SDPN, "Av degree of polymerization", SITES) \
  M(Array, brindle::ArrayI<QV_POSITIVE>, SDPW, "Av degree of polymerization", SITES) \
  M(Array, brindle::ArrayI<QV_POSITIVE>, SDPZ, "Av degree of polymerization", SITES) \
  M(Array, brindle::ArrayI<QV_POSITIVE>, SPDI, "Polydispersity Index", SITES) \
  M(Prop, QV_FLOW_MOL, CPSFLOW, "Catalyst potential sites") \
  M(Prop, QV_CAT_FRACTION, CPSFRAC, "Catalyst potential site fraction") \
  M(Prop, QV_FLOW_MOL, CDSFLOW, "Catalyst dead sites") \
  M(Prop, QV_CAT_FRACTION, CDSFRAC, "Catalyst dead site fraction") \
  M(Array, brindle::ArrayI<QV_FLOW_MOL>, CVSFLOW, "Catalyst vacant sites", SITES) \
  M(Array, brindle::ArrayI<QV_CAT_FRACTION>, CVSFRAC, "Catalyst vacant site fraction", SITES) \
  M(Array, brindle::ArrayI<QV_FLOW_MOL>, CISFLOW, "Catalyst inhibited sites", SITES) \
  M(Array, brindle::ArrayI<QV_CAT_FRACTION>, CISFRAC, "Catalyst inhibited site fraction", SITES) \
  M(Array, brindle::ArrayI<QV_FLOW_MOL>, P0FLOW, "Initiator P0 flow", SITES) \
  M(Array, brindle::ArrayI<QV_FLOW_MOL>, PT0FLOW, "Initiator PT0 flow", SITES) \
  M(Array, brindle::ArrayI<QV_FLOW_MOL>, CIONFLOW, "Initiator counter-ion flow", SITES) \
  M(Prop, QV_NOTYPE, MAX_SITES, "Moles of catalytic sites per unit mass of catalyst") \
  M(Array, brindle::ArrayI<QV_MOLEFRACTION>, SPFRAC, "Fraction of polymer at this site", SITES) \
  M(Array, brindle::ArrayI<QV_POSITIVE>, SFLCB, "Long chain branching frequency", SITES) \
  M(Array, brindle::ArrayI<QV_POSITIVE>, SFSCB, "Short chain branching frequency", SITES) \
  M(Prop, QV_INTEGERSET, RSET, nullptr) \
  M(Prop, QV_INTEGERSET, QV_RARRAY_SET1, nullptr) \
  M(Array, brindle::ArrayI<QV_INTEGERPARAMETER>, RARRAY, nullptr, QV_RARRAY_SET1) \
  M(Array, brindle::ArrayI<QV_POS_LARGE>, N, "DPN or MWN", RSET)
// clang-format on

#define QV_POLYMERSTREAM_MEMBERS(M) \
  QV_POLYMERSTREAM_GLOBALS(M)       \
  QV_POLYMERSTREAM_MATERIAL(M)      \
  QV_POLYMERSTREAM_SUBMODELS(M)     \
  QV_POLYMERSTREAM_SELECTIONS(M)    \
  QV_POLYMERSTREAM_COMPOSITE(M)     \
  QV_POLYMERSTREAM_SITES(M)

// Declared ahead of the class so that UniteSamplePoints can name it; a reference parameter needs
// no complete type. The declaration has to stay at global scope, because one placed inside
// brindle::streams would introduce a different class of the same name there, and the function
// would no longer accept the stream defined below.
class QV_POLYMERSTREAM;
namespace brindle::streams {
// Makes `result` the set of the stream's distinct sample points.
void UniteSamplePoints(QV_POLYMERSTREAM& stream, QV_SetValue& result);
}  // namespace brindle::streams

// The stream's members come from the row table, so a variable is added or removed there and not in
// the class body. The sums are declared in a similar way: the inlet and attribute lists are handed
// a declaration macro, which keeps the declarations in step with the lists. UnionFn137323104
// returns a reference to its shared value, so a caller must use or copy the set before the
// function is called again for any polymer stream. With NPTSMWD = 4 and sample points 1, 10, 10
// and 100, the set holds 1, 10 and 100.
class BRINDLE_API QV_POLYMERSTREAM : public QV_GENERICSTREAM {
  // The member table is passed by name, unexpanded, so that the container macro can apply it to a
  // row macro M of its own. Rows have from four to seven arguments, so M must accept a variable
  // number. A type with a comma inside its angle brackets would be split into two arguments. The
  // order of the six groups matters: SEGMENTS and SITES are registered with the selections, ahead
  // of the composite and site arrays indexed by them, and QV_RARRAY_SET1 and RSET likewise precede
  // RARRAY and N.
  BRINDLE_CONTAINER(Model, POLYMERSTREAM, QV_GENERICSTREAM, QV_POLYMERSTREAM_MEMBERS)
  BRINDLE_SCRIPTED
  // The set of the distinct sample points RARRAY(1) to RARRAY(NPTSMWD),
  // when the distribution is sampled for a stream with polymer (else
  // empty): one value shared by every polymer stream, recomputed by each
  // call. The value object is exported under its function-local name
  // (an owner, BRINDLE_OWNER, defined in the stream's source file).
  BRINDLE_INLINE_API QV_SetValue& UnionFn137323104();
  // The sums of its equations, one member per place (Sigma<n>).
  BRINDLE_POLYMER_SIGMA_DECLARATIONS
  BRINDLE_POLYMER_SIGMAS_INLET(BRINDLE_POLYMER_SIGMA_DECLARATION)
  BRINDLE_POLYMER_SIGMAS_ATTRIBUTES(BRINDLE_POLYMER_SIGMA_DECLARATION)
};
// Takes the same bare name, without the QV_ prefix, that BRINDLE_CONTAINER receives inside the
// class, so the two must be renamed together. It stands after the closing brace, where the class
// is a complete type.
BRINDLE_CONTAINER_WRAPPERS(POLYMERSTREAM)
