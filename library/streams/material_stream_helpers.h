// The material stream's summation and maximum helpers, one row each: how
// it is called (Top: no argument; Each: the iterator of the calling
// statement's loop over components; Max: that iterator, a mode n and a
// value v), its number, and the aggregate of the stream's statement table
// (material_stream_equations.h) that it evaluates. Each helper stands for
// one occurrence of a sum or maximum in the table, so two occurrences of
// the same aggregate have two helpers.
#pragma once

class QV_StringSetIter;

// clang-format off
#define BRINDLE_MATERIALSTREAM_HELPERS(X) \
  X(Top, 142961864, SumGEN<0>) \
  X(Top, 142992616, SumZR_N_VLSTDC<0>) \
  X(Top, 142994296, SumZN_VLSTDC<0>) \
  X(Each, 142995640, SumMWC_ZN<1>) \
  X(Each, 142996440, SumZN<1>) \
  X(Each, 142998728, SumZVLSTDN_VLSTDC<1>) \
  X(Each, 143000552, SumFCR<1>) \
  X(Each, 143001184, SumFCR<1>) \
  X(Each, 143002896, SumFMCR_MWC<1>) \
  X(Each, 143005360, SumFMCR_MWC<1>) \
  X(Each, 143007680, SumFVLSTDCR_VLSTDC<1>) \
  X(Each, 143009648, SumFVLSTDCR_VLSTDC<1>) \
  X(Each, 143012528, SumOwn<&S::ZR>) \
  X(Each, 143013200, SumAssays<&S::ZR, &ASSAY::ZN>) \
  X(Each, 143014144, SumBlends<&S::ZR, &BLEND::ZN>) \
  X(Each, 143015240, SumZ<1>) \
  X(Each, 143016040, SumZR<1>) \
  X(Each, 143016712, SumZR<1>) \
  X(Each, 143018176, SumOwn<&S::ZMR>) \
  X(Each, 143018848, SumAssays<&S::ZMR, &ASSAY::ZMN>) \
  X(Each, 143019792, SumBlends<&S::ZMR, &BLEND::ZMN>) \
  X(Each, 143021368, SumZM_MWC<1>) \
  X(Max, 143022168, MaxMWC<1>) \
  X(Each, 143023808, SumZMR_MWC<1>) \
  X(Max, 143024744, MaxMWC<1>) \
  X(Each, 143026344, SumZMR_MWC<1>) \
  X(Max, 143027280, MaxMWC<1>) \
  X(Each, 143029200, SumOwn<&S::ZVLSTDR>) \
  X(Each, 143029872, SumAssays<&S::ZVLSTDR, &ASSAY::ZVLSTDN>) \
  X(Each, 143030816, SumBlends<&S::ZVLSTDR, &BLEND::ZVLSTDN>) \
  X(Each, 143032344, SumZVLSTD_VLSTDC<1>) \
  X(Each, 143034336, SumZVLSTDR_VLSTDC<1>) \
  X(Each, 143036288, SumZVLSTDR_VLSTDC<1>) \
  X(Each, 143038600, SumOwn<&S::FCR>) \
  X(Each, 143039272, SumAssays<&S::FCR, &ASSAY::ZN>) \
  X(Each, 143040216, SumBlends<&S::FCR, &BLEND::ZN>) \
  X(Each, 143041384, SumFC<1>) \
  X(Each, 143043216, SumOwn<&S::FCR>) \
  X(Each, 143043888, SumAssays<&S::FCR, &ASSAY::ZN>) \
  X(Each, 143044840, SumBlends<&S::FCR, &BLEND::ZN>) \
  X(Top, 143046472, SumFCR<0>) \
  X(Top, 143047896, SumFCN<0>) \
  X(Each, 143049192, SumOwn<&S::FMCR>) \
  X(Each, 143049864, SumAssays<&S::FMCR, &ASSAY::ZMN>) \
  X(Each, 143050808, SumBlends<&S::FMCR, &BLEND::ZMN>) \
  X(Each, 143051968, SumFMC<1>) \
  X(Each, 143053800, SumOwn<&S::FMCR>) \
  X(Each, 143054472, SumAssays<&S::FMCR, &ASSAY::ZMN>) \
  X(Each, 143055416, SumBlends<&S::FMCR, &BLEND::ZMN>) \
  X(Top, 143057056, SumFMCR<0>) \
  X(Top, 143058480, SumFMCN<0>) \
  X(Each, 143059784, SumOwn<&S::FVLSTDCR>) \
  X(Each, 143060464, SumAssays<&S::FVLSTDCR, &ASSAY::ZVLSTDN>) \
  X(Each, 143061416, SumBlends<&S::FVLSTDCR, &BLEND::ZVLSTDN>) \
  X(Each, 143062520, SumFVLSTDC<1>) \
  X(Each, 143064632, SumOwn<&S::FVLSTDCR>) \
  X(Each, 143065320, SumAssays<&S::FVLSTDCR, &ASSAY::ZVLSTDN>) \
  X(Each, 143066272, SumBlends<&S::FVLSTDCR, &BLEND::ZVLSTDN>) \
  X(Top, 143067912, SumFVLSTDCR<0>) \
  X(Top, 143068944, SumFVLSTDCN<0>) \
  X(Each, 143072520, SumMWC_ZR_N<1>) \
  X(Each, 143073320, SumZR_N<1>) \
  X(Top, 143076168, SumMWC_INZ<0>) \
  X(Top, 143077472, SumINZ<0>) \
  X(Top, 143080064, SumGEN<0>) \
  X(Each, 143082600, SumZN_MWC<1>) \
  X(Top, 143084272, SumFMCN<0>) \
  X(Each, 143095840, SumOwn<&S::ZMR>) \
  X(Each, 143096512, SumAssays<&S::ZMR, &ASSAY::ZMN>) \
  X(Each, 143097456, SumBlends<&S::ZMR, &BLEND::ZMN>) \
  X(Each, 143098672, SumOUTZREV<1>) \
  X(Each, 143099896, SumZM<1>) \
  X(Each, 143100616, SumMWC_OUTZREV<1>) \
  X(Each, 143102152, SumOUTZREV<1>) \
  X(Each, 143103280, SumZMR<1>) \
  X(Each, 143104000, SumMWC_OUTZREV<1>) \
  X(Each, 143105400, SumOUTZREV<1>) \
  X(Each, 143106624, SumZMR<1>) \
  X(Each, 143107344, SumMWC_OUTZREV<1>) \
  X(Each, 143109264, SumOwn<&S::ZR>) \
  X(Each, 143109936, SumAssays<&S::ZR, &ASSAY::ZN>) \
  X(Each, 143110888, SumBlends<&S::ZR, &BLEND::ZN>) \
  X(Each, 143111984, SumZ<1>) \
  X(Each, 143112752, SumZR<1>) \
  X(Each, 143113384, SumZR<1>)
// clang-format on

// The helpers' declarations, in the class of the stream: Sigma<id>() and
// Sigma<id>(iterator) answer the aggregate's value; Max<id>(iterator, -1,
// v) answers the maximum, Max<id>(iterator, n, v) with n >= 0 whether v
// equals the member at position n (1.0 or 0.0; 0.0 past the last member).
#define BRINDLE_MATERIALSTREAM_HELPER_DECLARE(KIND, ID, ...) BRINDLE_MATERIALSTREAM_HELPER_DECLARE_##KIND(ID)
#define BRINDLE_MATERIALSTREAM_HELPER_DECLARE_Top(ID) double Sigma##ID();
#define BRINDLE_MATERIALSTREAM_HELPER_DECLARE_Each(ID) double Sigma##ID(QV_StringSetIter& c);
#define BRINDLE_MATERIALSTREAM_HELPER_DECLARE_Max(ID) double Max##ID(QV_StringSetIter& c, int n, double v);
#define BRINDLE_MATERIALSTREAM_HELPER_DECLARATIONS \
  BRINDLE_MATERIALSTREAM_HELPERS(BRINDLE_MATERIALSTREAM_HELPER_DECLARE)
