// The polymer stream's port, flow, composition, call and moment-link rows
// at worked values: every variable spread to a value of its own
// (PolymerStream::Spread) and each row's residual, and the entries of its
// first instance, compared with values worked from the rows' formulas apart
// from the library (a short script did the arithmetic, the derivatives by
// complex step, one entry per occurrence of a variable; the molar-weight
// calls from the stand-in's component data). Each setting of the switches
// lists the statements of its groups in walk order; their rows come from
// one table.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/polymer_stream.h"

namespace {

using brindle::testing::CheckWorkedRows;
using brindle::testing::Names;
using brindle::testing::Values;
using brindle::testing::WorkedStreamRow;
using Stream = brindle::testing::PolymerStream;

// Runs a polymer stream through many settings of its switches and compares the rows it produces
// with fixed expected rows. A Case holds one setting and the list of statement numbers expected
// from it; Rows looks those numbers up in kRows and joins their rows in list order. Check then
// makes a stream on the three components named here, connects variables if the case asks for it,
// spreads the values and passes stream and expected rows to CheckWorkedRows. The order in Check
// matters: connections come before Build, Build before Spread, and Spread before the comparison.
// The tables are constants and each case gets a stream of its own, so no changing state passes
// from one case to the next.
const Names kThree = {"WATER", "BENZENE", "TOLUENE"};

// Every statement's rows at the spread values, worked apart from the
// library. A statement's rows are the same in every setting that has it,
// so each is written once; a setting lists its statements in walk order.
const std::map<int, std::vector<WorkedStreamRow>> kRows = {
    {70, {{"QV_Eqn70", 0.02948428571428563, {{"OUT_P.AV", 1.0}, {"IN_F.AV", -1.0}}}}},
    {71, {{"QV_Eqn71", 0.27189285714285716, {{"OUT_P.F", 1.0}, {"IN_F.F", -1.0}}}}},
    {72, {{"QV_Eqn72", 0.11241857142857142, {{"OUT_P.T", 1.0}, {"IN_F.T", -1.0}}}}},
    {73, {{"QV_Eqn73", 0.35269714285714293, {{"OUT_P.P", 1.0}, {"IN_F.P", -1.0}}}}},
    {74,
     {{"QV_Eqn74", -0.23898285714285716, {{"OUT_P.Z(WATER)", 1.0}, {"IN_F.Z(WATER)", -1.0}}},
      {"QV_Eqn74", 0.22620714285714305},
      {"QV_Eqn74", -0.6032957142857143}}},
    {75, {{"QV_Eqn75", 0.07891142857142852, {{"OUT_P.H", 1.0}, {"IN_F.H", -1.0}}}}},
    {76, {{"QV_Eqn76", 0.04915000000000003, {{"OUT_P.V", 1.0}, {"IN_F.V", -1.0}}}}},
    {77,
     {{"QV_Eqn77[1]", 0.02948428571428563, {{"OUT_P.AV", 1.0}, {"IN_F.AV", -1.0}}}}},
    {78,
     {{"QV_Eqn78[1]", 0.27189285714285716, {{"OUT_P.F", 1.0}, {"IN_F.F", -1.0}}}}},
    {79,
     {{"QV_Eqn79[1]", 0.11241857142857142, {{"OUT_P.T", 1.0}, {"IN_F.T", -1.0}}}}},
    {80,
     {{"QV_Eqn80[1_1]", -0.23898285714285716},
      {"QV_Eqn80[1_2]", 0.22620714285714305},
      {"QV_Eqn80[1_3]", -0.6032957142857143}}},
    {81,
     {{"QV_Eqn81[1]", 0.07891142857142852, {{"OUT_P.H", 1.0}, {"IN_F.H", -1.0}}}}},
    {82,
     {{"QV_Eqn82[1]", 0.04915000000000003, {{"OUT_P.V", 1.0}, {"IN_F.V", -1.0}}}}},
    {83,
     {{"QV_Eqn83[1]", 0.35269714285714293, {{"OUT_P.P", 1.0}, {"IN_F.P", -1.0}}}}},
    {84,
     {{"QV_Eqn84[1]", -0.35269714285714293, {{"IN_F.P", 1.0}, {"OUT_P.P", -1.0}}}}},
    {85, {{"QV_Eqn85", 0.42538999999999993, {{"AV_DIFF", 1.0}, {"OUT_P.AV", 1.0}, {"IN_F.AV", -1.0}}}}},
    {86, {{"QV_Eqn86", 0.22096428571428572, {{"OUT_P.AV", 1.0}}}}},
    {87, {{"QV_Eqn87", 0.9967857142857143, {{"F_DIFF", 1.0}, {"OUT_P.F", 1.0}, {"IN_F.F", -1.0}}}}},
    {88, {{"QV_Eqn88", 1.3190828571428572, {{"T_DIFF", 1.0}, {"OUT_P.T", 1.0}, {"IN_F.T", -1.0}}}}},
    {89, {{"QV_Eqn89", 1.9163200000000002, {{"P_DIFF", 1.0}, {"OUT_P.P", 1.0}, {"IN_F.P", -1.0}}}}},
    {90,
     {{"QV_Eqn90", 1.3260728571428573, {{"Z_DIFF(WATER)", 1.0}, {"OUT_P.Z(WATER)", 1.0}, {"IN_F.Z(WATER)", -1.0}}},
      {"QV_Eqn90", 1.7486657142857145},
      {"QV_Eqn90", 0.6264985714285713}}},
    {91, {{"QV_Eqn91", 1.2624057142857141, {{"H_DIFF", 1.0}, {"OUT_P.H", 1.0}, {"IN_F.H", -1.0}}}}},
    {92, {{"QV_Eqn92", 0.66784, {{"V_DIFF", 1.0}, {"OUT_P.V", 1.0}, {"IN_F.V", -1.0}}}}},
    {93, {{"QV_Eqn93", 1.7686714285714285, {{"SLIP_DIFF", 1.0}, {"OUT_P.SLIP", 1.0}, {"IN_F.SLIP", -1.0}}}}},
    {94, {{"QV_Eqn94", -0.5297742857142858, {{"F", 1.0}, {"OUT_P.F", -1.0}}}}},
    {95, {{"QV_Eqn95", -0.12681857142857145, {{"T", 1.0}, {"OUT_P.T", -1.0}}}}},
    {96, {{"QV_Eqn96", -0.38569428571428577, {{"P", 1.0}, {"OUT_P.P", -1.0}}}}},
    {97,
     {{"QV_Eqn97", 0.45686285714285724, {{"ZN(WATER)", 1.0}, {"OUT_P.Z(WATER)", -1.0}}},
      {"QV_Eqn97", -0.8140942857142859},
      {"QV_Eqn97", 0.5352257142857144}}},
    {98, {{"QV_Eqn98", -0.06973999999999991, {{"H", 1.0}, {"OUT_P.H", -1.0}}}}},
    {99,
     {{"QV_Eqn99[1_1]", -16.933134285714285, {{"MWC(WATER)", 1.0}}},
      {"QV_Eqn99[1_2]", -77.3319242857143},
      {"QV_Eqn99[1_3]", -90.95072571428572}}},
    {100,
     {{"QV_Eqn100[1]", -58.8948846245215}}},
    {102, {{"QV_Eqn102", 0.37226069868571443, {{"FR", 1.19148}, {"IN_F.AV", 1.0487442857142857}, {"F", -1.0}}}}},
    {103, {{"QV_Eqn103", 0.1714471428571429, {{"FR", 1.0}, {"F", -1.0}}}}},
    {104, {{"QV_Eqn104", 1.4948463973714288, {{"FMR", 1.19148}, {"IN_F.AV", 1.6510600000000002}, {"FM", -1.0}}}}},
    {105, {{"QV_Eqn105", 1.1787014285714286, {{"FMR", 1.0}, {"FM", -1.0}}}}},
    {106, {{"QV_Eqn106", 0.09636200702857156, {{"FVR", 1.19148}, {"IN_F.AV", 1.3927557142857143}, {"FV", -1.0}}}}},
    {107, {{"QV_Eqn107", -0.17032285714285722, {{"FVR", 1.0}, {"FV", -1.0}}}}},
    {108, {{"QV_Eqn108", -0.3829815827428571, {{"FVLSTDR", 1.19148}, {"IN_F.AV", 0.8833514285714286}, {"FVLSTD", -1.0}}}}},
    {109, {{"QV_Eqn109", -0.5521257142857143, {{"FVLSTDR", 1.0}, {"FVLSTD", -1.0}}}}},
    {110, {{"QV_Eqn110", -0.03228929727883978, {{"RHO", -1.2821421744445214}, {"LF1", -0.8865436767361526}, {"RHOL1", 0.6682268087489257}, {"LF1", 1.3485304920213723}, {"RHOL2", 0.7125613062136289}}}}},
    {111, {{"QV_Eqn111", 0.4976345733813726, {{"RHO", -0.6239567746642757}, {"VF", -0.4945034214874147}, {"RHOV", 0.29228709248149914}, {"VF", 0.7033612428099507}, {"RHOL", 0.023129924144017114}}}}},
    {112, {{"QV_Eqn112", 0.7895897542428751, {{"RHO", -0.26133744748840004}, {"VF", -0.4945034214874147}, {"RHOV", 0.29228709248149914}, {"LF1", -0.8865436767361526}, {"RHOL1", 0.6682268087489257}, {"VF", 1.3485304920213723}, {"LF1", 1.3485304920213723}, {"RHOL2", -1.4611035171180795}}}}},
    {113, {{"QV_Eqn113", -0.0801489895918368, {{"IN_F.V", -0.8051285714285714}, {"RHO", -1.3415857142857144}}}}},
    {114, {{"QV_Eqn114", 0.22096428571428572, {{"OUT_P.AV", 1.0}}}}},
    {115, {{"QV_Eqn115", -0.3436129945795918, {{"FM", 1.0}, {"F", -0.930097142857143}, {"MW", -0.8772971428571428}}}}},
    {116, {{"QV_Eqn116", -2.275785738423002, {{"FVLSTD", 1.0}, {"F", -4.230337362314286}, {"ZN(WATER)", -1.5141233790122448}, {"VLSTDC(WATER)", -1.2035125657387755}, {"ZN(BENZENE)", -0.7892390687836733}, {"VLSTDC(BENZENE)", -0.522132167542857}, {"ZN(TOLUENE)", -0.8097139308163265}, {"VLSTDC(TOLUENE)", -1.2615896365959183}}}}},
    {117, {{"QV_Eqn117", 0.3811820743877552, {{"FV", 0.8051285714285714}, {"RHO", 1.5630785714285715}, {"F", -1.0}}}}},
    {118,
     {{"QV_Eqn118", -1.1702364351632653, {{"ZMN(WATER)", 0.930097142857143}, {"MW", 0.3375042857142857}, {"ZN(WATER)", -1.0818657142857142}, {"MWC(WATER)", -1.3718414285714287}}},
      {"QV_Eqn118", 0.8019858518775513},
      {"QV_Eqn118", -1.2527205861795918}}},
    {119,
     {{"QV_Eqn119", -0.9690455221585612, {{"ZVLSTDN(WATER)", 4.230337362314286}, {"ZN(WATER)", 2.8937748262285714}, {"VLSTDC(WATER)", 2.300139086457143}, {"ZN(BENZENE)", 1.5083844426285713}, {"VLSTDC(BENZENE)", 0.9978928687999998}, {"ZN(TOLUENE)", 1.5475157585714285}, {"VLSTDC(TOLUENE)", 2.411135302457143}, {"ZN(WATER)", -2.3676552422510206}, {"ZN(BENZENE)", -2.3676552422510206}, {"ZN(TOLUENE)", -2.3676552422510206}, {"ZN(WATER)", -5.87674887410204}, {"VLSTDC(WATER)", -4.671178857489796}}},
      {"QV_Eqn119", -0.13246585568663627},
      {"QV_Eqn119", 2.477078091270756}}},
    {120,
     {{"QV_Eqn120", -2.8189186693285713, {{"FCR(WATER)", 1.0}, {"FCR(WATER)", -1.3718414285714287}, {"FCR(BENZENE)", -1.3718414285714287}, {"FCR(TOLUENE)", -1.3718414285714287}, {"ZN(WATER)", -2.41477}}},
      {"QV_Eqn120", -0.5777845131999997},
      {"QV_Eqn120", -2.4109221576142854}}},
    {121,
     {{"QV_Eqn121", 0.4278231485469388, {{"FCN(WATER)", 1.0}, {"F", -1.3718414285714287}, {"ZN(WATER)", -0.8772971428571428}}},
      {"QV_Eqn121", -0.18134502468571412},
      {"QV_Eqn121", 0.18119750626122455}}},
    {122,
     {{"QV_Eqn122", 0.9905762152059205, {{"IN_F.Z(WATER)", 1.0}, {"FMCR(WATER)", -0.366172701867386}, {"MWC(WATER)", 0.15102171296128067}, {"FMCR(WATER)", 0.05982720502322741}, {"MWC(WATER)", -0.02467471479500334}, {"FMCR(BENZENE)", 0.0827605316389174}, {"MWC(BENZENE)", -0.11086252532133695}, {"FMCR(TOLUENE)", 0.054378224139598384}, {"MWC(TOLUENE)", -0.04199616012102329}}},
      {"QV_Eqn122", 0.65238168732268},
      {"QV_Eqn122", 1.2001660589683159}}},
    {123,
     {{"QV_Eqn123", 0.42353552917755105, {{"FMCN(WATER)", 1.0}, {"FM", -0.3375042857142857}, {"ZMN(WATER)", -0.47235857142857146}}},
      {"QV_Eqn123", 0.7302556251183673},
      {"QV_Eqn123", 1.1800085537653062}}},
    {124,
     {{"QV_Eqn124", -3.415260251771428, {{"FVLSTDCR(WATER)", 1.0}, {"FVLSTDCR(WATER)", -1.67668}, {"FVLSTDCR(BENZENE)", -1.67668}, {"FVLSTDCR(TOLUENE)", -1.67668}, {"ZVLSTDN(WATER)", -2.6781685714285715}}},
      {"QV_Eqn124", -0.7253491500530613},
      {"QV_Eqn124", -3.17135321357551}}},
    {125,
     {{"QV_Eqn125", -1.5451172444571428, {{"FVLSTDCN(WATER)", 1.0}, {"FVLSTD", -1.67668}, {"ZVLSTDN(WATER)", -1.435477142857143}}},
      {"QV_Eqn125", 1.137783172779592},
      {"QV_Eqn125", -1.2342385499510202}}},
    {126,
     {{"QV_Eqn126", -1.9164784346755104, {{"Z(WATER)", 1.0}, {"ZR(WATER)", -1.0}, {"ZR(A1)", -0.99291}, {"ASSAYS(A1).ZN(WATER)", -0.4056271428571429}, {"ZR(B1)", -1.4163085714285715}, {"BLENDS(B1).ZN(WATER)", -1.272147142857143}}},
      {"QV_Eqn126", -2.1767182984510205},
      {"QV_Eqn126", -1.2276813840612244}}},
    {127,
     {{"QV_Eqn127", 3.5989779764816325, {{"ZN(WATER)", 3.5969771428571424}, {"Z(WATER)", 1.3718414285714287}, {"Z(BENZENE)", 1.3718414285714287}, {"Z(TOLUENE)", 1.3718414285714287}, {"Z(WATER)", -1.0}}},
      {"QV_Eqn127", 1.6005954877714283},
      {"QV_Eqn127", 3.451310720481633}}},
    {128,
     {{"QV_Eqn128", 2.0407422605, {{"ZN(WATER)", 2.25115}, {"ZR(WATER)", 1.3718414285714287}, {"ZR(TOLUENE)", 1.3718414285714287}, {"ZR(A1)", 1.3718414285714287}, {"ZR(WATER)", -1.0}}},
      {"QV_Eqn128", 2.439202676214286}}},
    {129,
     {{"QV_Eqn129", -2.251905596687755, {{"ZM(WATER)", 1.0}, {"ZMR(WATER)", -1.0}, {"ZMR(A1)", -1.3351528571428573}, {"ASSAYS(A1).ZMN(WATER)", -1.0952728571428572}, {"ZMR(B1)", -1.5310257142857144}, {"BLENDS(B1).ZMN(WATER)", -1.0004714285714285}}},
      {"QV_Eqn129", -1.8740377157142856},
      {"QV_Eqn129", -2.0682340598408167}}},
    {130,
     {{"QV_Eqn130", -0.7797469438408166, {{"ZMN(WATER)", 2.371437142857143}, {"ZM(WATER)", 0.3375042857142857}, {"ZM(BENZENE)", 0.3375042857142857}, {"ZM(TOLUENE)", 0.3375042857142857}, {"ZM(WATER)", -1.0}}},
      {"QV_Eqn130", 2.8320341701061227},
      {"QV_Eqn130", 0.7783617804693878}}},
    {131,
     {{"QV_Eqn131", -0.12008167044081652, {{"ZMN(WATER)", 2.1268971428571426}, {"ZMR(WATER)", 0.3375042857142857}, {"ZMR(BENZENE)", 0.3375042857142857}, {"ZMR(TOLUENE)", 0.3375042857142857}, {"ZMR(WATER)", -1.0}}},
      {"QV_Eqn131", 2.331608813420408},
      {"QV_Eqn131", 0.3272284394693876}}},
    {132,
     {{"QV_Eqn132", -2.148097428340816, {{"ZVLSTD(WATER)", 1.0}, {"ZVLSTDR(WATER)", -1.0}, {"ZVLSTDR(A1)", -0.6567242857142856}, {"ASSAYS(A1).ZVLSTDN(WATER)", -1.2134014285714285}, {"ZVLSTDR(B1)", -0.5805657142857144}, {"BLENDS(B1).ZVLSTDN(WATER)", -1.6855285714285715}}},
      {"QV_Eqn132", -2.2970845236530613},
      {"QV_Eqn132", -1.347165300622449}}},
    {133,
     {{"QV_Eqn133", 4.813376418742857, {{"ZVLSTDN(WATER)", 3.3199771428571423}, {"ZVLSTD(WATER)", 1.67668}, {"ZVLSTD(BENZENE)", 1.67668}, {"ZVLSTD(TOLUENE)", 1.67668}, {"ZVLSTD(WATER)", -1.0}}},
      {"QV_Eqn133", 0.12991692222040818},
      {"QV_Eqn133", 4.120941454236735}}},
    {134,
     {{"QV_Eqn134", 2.1012017430285708, {{"ZVLSTDN(WATER)", 1.9246557142857141}, {"ZVLSTDR(WATER)", 1.67668}, {"ZVLSTDR(BENZENE)", 1.67668}, {"ZVLSTDR(TOLUENE)", 1.67668}, {"ZVLSTDR(WATER)", -1.0}}},
      {"QV_Eqn134", 0.34414844094489794},
      {"QV_Eqn134", 2.8093640937265305}}},
    {135,
     {{"QV_Eqn135", -1.7752582118163267, {{"FC(WATER)", 1.0}, {"FCR(WATER)", -1.0}, {"FCR(A1)", -0.99291}, {"ASSAYS(A1).ZN(WATER)", -1.2517228571428571}, {"FCR(B1)", -1.4163085714285715}, {"BLENDS(B1).ZN(WATER)", -0.36981857142857144}}},
      {"QV_Eqn135", -1.2157982021979592},
      {"QV_Eqn135", -2.52887371577551}}},
    {136,
     {{"QV_Eqn136", 2.3078676209020403, {{"FCN(WATER)", 1.675602857142857}, {"FC(WATER)", 1.6313357142857143}, {"FC(BENZENE)", 1.6313357142857143}, {"FC(TOLUENE)", 1.6313357142857143}, {"FC(WATER)", -0.8772971428571428}, {"F", -0.48512999999999995}}},
      {"QV_Eqn136", -0.17909773221632652},
      {"QV_Eqn136", 2.1232614650653057}}},
    {137,
     {{"QV_Eqn137", 3.506123798965306, {{"FCN(WATER)", 2.41477}, {"FCR(WATER)", 1.6313357142857143}, {"FCR(BENZENE)", 1.6313357142857143}, {"FCR(TOLUENE)", 1.6313357142857143}, {"FCR(WATER)", -0.8772971428571428}, {"F", -0.4937628571428571}}},
      {"QV_Eqn137", 0.06898217735714274},
      {"QV_Eqn137", 2.552645422720408}}},
    {138,
     {{"QV_Eqn138", -1.7752582118163265, {{"FC(WATER)", 1.0}, {"FCR(WATER)", -1.0}, {"FCR(A1)", -0.99291}, {"ASSAYS(A1).ZN(WATER)", -1.2517228571428571}, {"FCR(B1)", -1.4163085714285715}, {"BLENDS(B1).ZN(WATER)", -0.36981857142857144}}},
      {"QV_Eqn138", -1.2157982021979592},
      {"QV_Eqn138", -2.52887371577551}}},
    {139,
     {{"QV_Eqn139", 1.1462057142857143, {{"FCN(WATER)", 1.0}, {"FC(WATER)", -1.0}}},
      {"QV_Eqn139", -0.51425},
      {"QV_Eqn139", 1.1073514285714285}}},
    {140,
     {{"QV_Eqn140", 1.1375728571428572, {{"FCN(WATER)", 1.0}, {"FCR(WATER)", -1.0}}},
      {"QV_Eqn140", -0.5186028571428573},
      {"QV_Eqn140", 0.38117}}},
    {141, {{"QV_Eqn141", -2.5376128571428573, {{"F", 1.0}, {"FCN(WATER)", -1.0}, {"FCN(BENZENE)", -1.0}, {"FCN(TOLUENE)", -1.0}}}}},
    {142,
     {{"QV_Eqn142", -2.744158179551021, {{"FMC(WATER)", 1.0}, {"FMCR(WATER)", -1.0}, {"FMCR(A1)", -1.3351528571428573}, {"ASSAYS(A1).ZMN(WATER)", -0.8823342857142856}, {"FMCR(B1)", -1.5310257142857144}, {"BLENDS(B1).ZMN(WATER)", -1.0603842857142858}}},
      {"QV_Eqn142", -2.717672959791837},
      {"QV_Eqn142", -1.589397786857143}}},
    {143,
     {{"QV_Eqn143", 0.8825561433306122, {{"FMCN(WATER)", 1.9219542857142855}, {"FMC(WATER)", 0.5829585714285714}, {"FMC(BENZENE)", 0.5829585714285714}, {"FMC(TOLUENE)", 0.5829585714285714}, {"FMC(WATER)", -0.47235857142857146}, {"FM", -0.5035657142857143}}},
      {"QV_Eqn143", 2.3965896202346935},
      {"QV_Eqn143", 2.28996114205102}}},
    {144,
     {{"QV_Eqn144", 1.1959597917693876, {{"FMCN(WATER)", 2.413078571428571}, {"FMCR(WATER)", 0.5829585714285714}, {"FMCR(BENZENE)", 0.5829585714285714}, {"FMCR(TOLUENE)", 0.5829585714285714}, {"FMCR(WATER)", -0.47235857142857146}, {"FM", -0.44619714285714285}}},
      {"QV_Eqn144", 2.82056546305102},
      {"QV_Eqn144", 2.975676711597959}}},
    {145,
     {{"QV_Eqn145", -2.744158179551021, {{"FMC(WATER)", 1.0}, {"FMCR(WATER)", -1.0}, {"FMCR(A1)", -1.3351528571428573}, {"ASSAYS(A1).ZMN(WATER)", -0.8823342857142857}, {"FMCR(B1)", -1.5310257142857144}, {"BLENDS(B1).ZMN(WATER)", -1.0603842857142858}}},
      {"QV_Eqn145", -2.717672959791837},
      {"QV_Eqn145", -1.589397786857143}}},
    {146,
     {{"QV_Eqn146", 0.07939285714285715, {{"FMCN(WATER)", 1.0}, {"FMC(WATER)", -1.0}}},
      {"QV_Eqn146", 0.8572557142857142},
      {"QV_Eqn146", 0.5113828571428574}}},
    {147,
     {{"QV_Eqn147", 0.1367614285714286, {{"FMCN(WATER)", 1.0}, {"FMCR(WATER)", -1.0}}},
      {"QV_Eqn147", 0.3263042857142857},
      {"QV_Eqn147", 0.49384142857142876}}},
    {148, {{"QV_Eqn148", -2.897627142857143, {{"FM", 1.0}, {"FMCN(WATER)", -1.0}, {"FMCN(BENZENE)", -1.0}, {"FMCN(TOLUENE)", -1.0}}}}},
    {149,
     {{"QV_Eqn149", -1.896472136581633, {{"FVLSTDC(WATER)", 1.0}, {"FVLSTDCR(WATER)", -1.0}, {"FVLSTDCR(A1)", -0.6567242857142856}, {"ASSAYS(A1).ZVLSTDN(WATER)", -0.3382385714285714}, {"FVLSTDCR(B1)", -0.5805657142857144}, {"BLENDS(B1).ZVLSTDN(WATER)", -1.5681228571428572}}},
      {"QV_Eqn149", -1.5598076451632654},
      {"QV_Eqn149", -2.1239538259489796}}},
    {150,
     {{"QV_Eqn150", 1.3797589306163265, {{"FVLSTDCN(WATER)", 2.1196228571428573}, {"FVLSTDC(WATER)", 0.8617185714285713}, {"FVLSTDC(BENZENE)", 0.8617185714285713}, {"FVLSTDC(TOLUENE)", 0.8617185714285713}, {"FVLSTDC(WATER)", -1.435477142857143}, {"FVLSTD", -0.31122714285714287}}},
      {"QV_Eqn150", 2.0607674613428575},
      {"QV_Eqn150", 1.3870872630448983}}},
    {151,
     {{"QV_Eqn151", 0.764443585048979, {{"FVLSTDCN(WATER)", 2.6781685714285715}, {"FVLSTDCR(WATER)", 0.8617185714285713}, {"FVLSTDCR(BENZENE)", 0.8617185714285713}, {"FVLSTDCR(TOLUENE)", 0.8617185714285713}, {"FVLSTDCR(WATER)", -1.435477142857143}, {"FVLSTD", -1.0751714285714287}}},
      {"QV_Eqn151", 4.088397259930613},
      {"QV_Eqn151", 1.2469061558897963}}},
    {152,
     {{"QV_Eqn152", -1.8964721365816328, {{"FVLSTDC(WATER)", 1.0}, {"FVLSTDCR(WATER)", -1.0}, {"FVLSTDCR(A1)", -0.6567242857142856}, {"ASSAYS(A1).ZVLSTDN(WATER)", -0.3382385714285714}, {"FVLSTDCR(B1)", -0.5805657142857144}, {"BLENDS(B1).ZVLSTDN(WATER)", -1.5681228571428572}}},
      {"QV_Eqn152", -1.5598076451632652},
      {"QV_Eqn152", -2.1239538259489796}}},
    {153,
     {{"QV_Eqn153", 0.5504914285714284, {{"FVLSTDCN(WATER)", 1.0}, {"FVLSTDC(WATER)", -1.0}}},
      {"QV_Eqn153", 0.6199114285714287},
      {"QV_Eqn153", 0.4230328571428572}}},
    {154,
     {{"QV_Eqn154", -0.21345285714285733, {{"FVLSTDCN(WATER)", 1.0}, {"FVLSTDCR(WATER)", -1.0}}},
      {"QV_Eqn154", 1.366487142857143},
      {"QV_Eqn154", -0.11814428571428559}}},
    {155, {{"QV_Eqn155", -2.2775814285714286, {{"FVLSTD", 1.0}, {"FVLSTDCN(WATER)", -1.0}, {"FVLSTDCN(BENZENE)", -1.0}, {"FVLSTDCN(TOLUENE)", -1.0}}}}},
    {156,
     {{"QV_Eqn156", -0.49276918613265286, {{"C(WATER)", 1.5630785714285715}, {"FV", 0.7284128571428572}, {"FCN(WATER)", -1.0}}},
      {"QV_Eqn156", 0.3506071686734694},
      {"QV_Eqn156", 0.017610564244898264}}},
    {157,
     {{"QV_Eqn157", 2.0115531228673476, {{"CM(WATER)", 1.5630785714285715}, {"FV", 1.6598728571428571}, {"FMCN(WATER)", -1.0}}},
      {"QV_Eqn157", 0.5269354815000002},
      {"QV_Eqn157", 0.45199383935714277}}},
    {160, {{"QV_Eqn160", -3.3718274891223583, {{"VFMR", 3.9663494493122444}, {"MWC(WATER)", 0.5637464252163266}, {"IN_F.Z(WATER)", 0.528525402922449}, {"MWC(BENZENE)", 0.5779557107673469}, {"IN_F.Z(BENZENE)", 0.3820685659510204}, {"MWC(TOLUENE)", 0.7357827677877551}, {"IN_F.Z(TOLUENE)", 0.5814863971918366}, {"VFR", -3.450633134742857}, {"MWV", -5.913436194857142}, {"IN_F.Z(WATER)", -1.3815633786632653}, {"IN_F.Z(BENZENE)", -1.3815633786632653}, {"IN_F.Z(TOLUENE)", -1.3815633786632653}}}}},
    {161, {{"QV_Eqn161", 0.12720428571428566, {{"OUT_P.SLIP", 1.0}, {"IN_F.SLIP", -1.0}}}}},
    {162, {{"QV_Eqn162", 0.6915442857142857, {{"OUT_P.SLIP", 1.0}}}}},
    {163, {{"QV_Eqn163", 0.6915442857142857, {{"OUT_P.SLIP", 1.0}}}}},
    {164,
     {{"QV_Eqn164", 0.4278231485469388, {{"FCN(WATER)", 1.0}, {"F", -1.3718414285714287}, {"ZN(WATER)", -0.8772971428571428}}},
      {"QV_Eqn164", -0.18134502468571412},
      {"QV_Eqn164", 0.18119750626122455}}},
    {165,
     {{"QV_Eqn165", -0.24845317421370616, {{"ZMN(WATER)", 3.661272123342857}, {"ZN(WATER)", 0.3651343151387755}, {"MWC(WATER)", 0.4630023614632653}, {"ZN(BENZENE)", 0.26395390532448976}, {"MWC(BENZENE)", 0.20086905068571426}, {"ZN(TOLUENE)", 0.4017226726040816}, {"MWC(TOLUENE)", 0.485345145177551}, {"ZN(WATER)", -1.0818657142857142}, {"MWC(WATER)", -1.3718414285714287}}},
      {"QV_Eqn165", 4.523765801142521},
      {"QV_Eqn165", 0.09493869115564846}}},
    {166,
     {{"QV_Eqn166", -1.1819276063469386, {{"FMCN(WATER)", 1.0}, {"FCN(WATER)", -1.0818657142857142}, {"MWC(WATER)", -1.6313357142857143}}},
      {"QV_Eqn166", 1.1074186518306122},
      {"QV_Eqn166", -0.30422529304489765}}},
    {167, {{"QV_Eqn167", -2.897627142857143, {{"FM", 1.0}, {"FMCN(WATER)", -1.0}, {"FMCN(BENZENE)", -1.0}, {"FMCN(TOLUENE)", -1.0}}}}},
    {168, {{"QV_Eqn168", -0.3811820743877552, {{"F", 1.0}, {"FV", -0.8051285714285714}, {"RHO", -1.5630785714285715}}}}},
    {169, {{"QV_Eqn169", -0.0801489895918368, {{"IN_F.V", -0.8051285714285714}, {"RHO", -1.3415857142857144}}}}},
    {170, {{"QV_Eqn170", -0.37226069868571443, {{"F", 1.0}, {"FR", -1.19148}, {"IN_F.AV", -1.0487442857142857}}}}},
    {171, {{"QV_Eqn171", -0.1714471428571429, {{"F", 1.0}, {"FR", -1.0}}}}},
    {172, {{"QV_Eqn172", -1.4948463973714288, {{"FM", 1.0}, {"FMR", -1.19148}, {"IN_F.AV", -1.6510600000000002}}}}},
    {173, {{"QV_Eqn173", -1.1787014285714286, {{"FM", 1.0}, {"FMR", -1.0}}}}},
    {174, {{"QV_Eqn174", 0.12720428571428566, {{"OUT_P.SLIP", 1.0}, {"IN_F.SLIP", -1.0}}}}},
    {175, {{"QV_Eqn175", 0.6915442857142857, {{"OUT_P.SLIP", 1.0}}}}},
    {178,
     {{"QV_Eqn178", -69919.89532791951, {{"IN_F.POLSITESEG(A,1,SSFLOW)", 1.0}, {"IN_F.POLSITESEG(A,2,SSFLOW)", 1.0}, {"IN_F.POLSITESEG(B,1,SSFLOW)", 1.0}, {"IN_F.POLSITESEG(B,2,SSFLOW)", 1.0}, {"#", -221.27948031439266}, {"N(316)", 51060.29364807897}, {"POLSCALES(SSFLOW)", 21142299.27781156}}},
      {"QV_Eqn178", -34559795.31439592}}},
    {407, {{"QV_Eqn407", 0.02310000000000001, {{"PFLASH2W(1).ZMOMC", 1.0}, {"ZMOMC", -1.0}}}}},
    {408,
     {{"QV_Eqn408", -1.3900185714285713, {{"PFLASH2W(1).SFLOWC(A)", 1.0}, {"SFLOWC(A)", -1.0}}},
      {"QV_Eqn408", -0.14881714285714276}}},
    {409, {{"QV_Eqn409", 0.3083985714285715, {{"PFLASH2W(1).SMOMC", 1.0}, {"SMOMC", -1.0}}}}},
    {413, {{"QV_Eqn413", 0.036612857142857225, {{"SSENSOR(1).ZMOMC", 1.0}, {"ZMOMC", -1.0}}}}},
    {414,
     {{"QV_Eqn414", -0.3444085714285714, {{"SSENSOR(1).SFLOWC(A)", 1.0}, {"SFLOWC(A)", -1.0}}},
      {"QV_Eqn414", -0.7122157142857142}}},
    {415, {{"QV_Eqn415", 0.505944285714286, {{"SSENSOR(1).SMOMC", 1.0}, {"SMOMC", -1.0}}}}},
    {416, {{"QV_Eqn416", -1.1676551700680273, {{"ZMOMC", 0.4761904761904762}, {"POLSCALES(ZMOM)", -126.32134758665372}, {"IN_F.POLSCALAR(ZMOM)", -1.0}}}}},
    {417,
     {{"QV_Eqn417", -0.8039004329004329, {{"SFLOWC(A)", 0.30303030303030304}, {"POLSCALES(SFLOW)", -155.41978223796406}, {"IN_F.POLSEG(A,SFLOW)", -1.0}}},
      {"QV_Eqn417", -1.0051770995670997}}},
    {418, {{"QV_Eqn418", 19.22713185410334, {{"SMOMC", 21.27659574468085}, {"POLSCALES(SMOM)", -437.3142339778826}, {"IN_F.POLSCALAR(SMOM)", -1.0}}}}},
    {419, {{"QV_Eqn419", 0.9660271428571428, {{"SMOMC", 1.0}}}}},
    {420, {{"QV_Eqn420", -2.5716648571428573, {{"ZMOMC", 1.0}, {"IN_F.POLSITE(1,SZMOM)", -2.1}, {"IN_F.POLSITE(2,SZMOM)", -2.1}, {"POLSCALES(SZMOM)", -1489.8771428571429}}}}},
    {421,
     {{"QV_Eqn421", -4.963380571428572, {{"SFLOWC(A)", 1.0}, {"IN_F.POLSITESEG(A,1,SSFLOW)", -3.3}, {"IN_F.POLSITESEG(A,2,SSFLOW)", -3.3}, {"POLSCALES(SSFLOW)", -2016.94}}},
      {"QV_Eqn421", -6.274124857142859}}},
    {422, {{"QV_Eqn422", 0.8948455757142856, {{"SMOMC", 1.0}, {"IN_F.POLSITE(1,SSMOM)", -0.047}, {"IN_F.POLSITE(2,SSMOM)", -0.047}, {"POLSCALES(SSMOM)", -1.5145014285714287}}}}},
    {423, {{"QV_Eqn423", 0.9660271428571428, {{"SMOMC", 1.0}}}}},
};

// PASSTHROUGH "Normal": outlet equals inlet, the stream its outlet.
const std::vector<int> kNormal = {70, 71, 72, 73, 74, 75, 76, 94, 95, 96, 97, 98};
// "Cut": outlet and inlet apart by the differences.
const std::vector<int> kCut = {85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98};
// "Tear_ForwardP" and "Tear_ReverseP": outlet and inlet copied by calls, the
// pressure forward or back.
const std::vector<int> kTearForward = {77, 78, 79, 80, 81, 82, 83};
// Differs from kTearForward in its last statement alone, 84 in place of 83. Both tie the same two
// pressures with the signs turned round: row 83 is OUT_P.P less IN_F.P, 0.3526971, and row 84 is
// IN_F.P less OUT_P.P, -0.3526971. The side with the entry 1.0 thus moves from the outlet to the
// inlet, while the other six statements still run from inlet to outlet.
const std::vector<int> kTearReverse = {77, 78, 79, 80, 81, 82, 84};
// The component and mixture molar weights, calls on the stand-in's data.
const std::vector<int> kMolarWeights = {99, 100};
// Mole basis, two phases, component flows normalised to the total.
const std::vector<int> kMoleFlows = {102, 111, 113, 114, 115, 118, 120, 123, 137, 160, 163};
// Mass basis, three phases, mass fractions.
const std::vector<int> kMassFractions = {104, 112, 113, 114, 115, 118, 121, 123, 131, 160, 163};
// Volume basis, liquid beside free water, mole concentrations.
const std::vector<int> kVolumeConcentrations = {106, 110, 113, 114, 115, 117, 118, 121, 123, 156, 163};
// Standard-volume basis, standard-volume flows summed into the total.
const std::vector<int> kStdVolFlowsSummed = {109, 113, 114, 115, 116, 118, 119, 121, 123, 124, 154, 155, 163};
// Mass flows normalised to the total.
const std::vector<int> kMassFlows = {102, 113, 114, 115, 118, 121, 122, 144, 163};
// Mass flows summed into the total.
const std::vector<int> kMassFlowsSummed = {103, 113, 114, 115, 118, 121, 122, 147, 148, 163};
// Mole flows summed into the total.
const std::vector<int> kMoleFlowsSummed = {103, 113, 114, 115, 118, 120, 123, 140, 141, 163};
// Standard-volume fractions.
const std::vector<int> kStdVolFractions = {102, 113, 114, 115, 116, 118, 119, 121, 123, 125, 134, 163};
// Standard-volume flows normalised to the total.
const std::vector<int> kStdVolFlows = {102, 113, 114, 115, 116, 118, 119, 121, 123, 124, 151, 163};
// Mass concentrations.
const std::vector<int> kMassConcentrations = {102, 113, 114, 115, 117, 118, 121, 123, 157, 163};
// Assays and blends: mole fractions.
const std::vector<int> kAssayMoleFractions = {102, 113, 114, 115, 118, 121, 123, 126, 127, 163};
// Assays and blends: mass flows normalised to the total.
const std::vector<int> kAssayMassFlows = {102, 113, 114, 115, 118, 121, 123, 142, 143, 163};
// Assays and blends: mole flows summed into the total.
const std::vector<int> kAssayMoleFlowsSummed = {103, 113, 114, 115, 118, 121, 123, 138, 139, 141, 163};
// Assays and blends: standard-volume fractions.
const std::vector<int> kAssayStdVolFractions = {102, 113, 114, 115, 116, 118, 119, 121, 123, 125, 132, 133, 163};
// Assays and blends: standard-volume flows summed into the total.
const std::vector<int> kAssayStdVolFlowsSummed = {103, 113, 114, 115, 116, 118, 119, 121, 123, 125, 152, 153, 155, 163};
// Mole fractions of part of the components, their sum over a feed beyond them.
const std::vector<int> kMoleFractions = {102, 112, 113, 114, 115, 118, 121, 123, 128, 160, 163};
// Assays and blends: mass fractions of a feed without benzene; connected and
// cut, the slip matched.
const std::vector<int> kAssayMassFractionsCut = {105, 113, 115, 118, 121, 123, 129, 130, 161};
// Assays and blends: mole flows normalised to the total; connected and cut, on
// the volume basis, the slip unmatched.
const std::vector<int> kAssayMoleFlowsCut = {107, 113, 115, 117, 118, 121, 123, 135, 136, 162};
// Assays and blends: standard-volume flows normalised to the total.
const std::vector<int> kAssayStdVolFlows = {108, 113, 114, 115, 116, 118, 119, 121, 123, 125, 149, 150, 163};
// Assays and blends: mass flows summed into the total.
const std::vector<int> kAssayMassFlowsSummed = {103, 113, 114, 115, 118, 121, 123, 145, 146, 148, 163};
// A connected inlet, the molar total specified by a connection, the slip unmatched.
const std::vector<int> kConnectedMoles = {164, 165, 166, 167, 168, 169, 170, 173, 175};
// A connected inlet, the mass total specified by a connection, the slip matched.
const std::vector<int> kConnectedMass = {164, 165, 166, 167, 168, 169, 171, 172, 174};
// Distribution points by molar weight (316 and 100000) on sites 1 and 2.
const std::vector<int> kPointsOverSites = {178};
// Moment links of the free-water flash and of the sensor.
const std::vector<int> kSubModelMoments = {407, 408, 409, 413, 414, 415};
// The sensor and the inlet's composite moments, with the second moment or without it.
const std::vector<int> kInletMoments = {413, 414, 415, 416, 417, 418};
const std::vector<int> kInletMomentsNoSecond = {413, 414, 415, 416, 417, 419};
// The sensor and the inlet's site moments, with the second moment or without it.
const std::vector<int> kInletSiteMoments = {413, 414, 415, 420, 421, 422};
// Statement 423 stands where kInletSiteMoments has 422. Row 422 takes 0.047 times the second
// moments of sites 1 and 2 from SMOMC, while row 423 keeps SMOMC alone. Its residual and entry are
// the same as those of row 419, so the row's name is what tells the site form from the composite
// form.
const std::vector<int> kInletSiteMomentsNoSecond = {413, 414, 415, 420, 421, 423};

// The rows of the statements given, in their order.
std::vector<WorkedStreamRow> Rows(const std::vector<int>& statements) {
  // Collects copies, so the caller owns the result and kRows stays as it is. An empty list of
  // statements gives an empty vector, which means that no rows are expected.
  std::vector<WorkedStreamRow> rows;
  // The sequence comes from the list, which is in walk order. Going through the map instead would
  // give ascending numbers and would also bring in statements that the setting does not have.
  for (const int n : statements) {
    // at() throws std::out_of_range for a number that has no entry, so a mistyped statement ends
    // the test with an exception instead of quietly adding no rows. A new number in one of the
    // lists therefore needs its rows in kRows first.
    const auto& block = kRows.at(n);
    // Adds the whole block of a statement, one row for each instance, so there are often more rows
    // than statements. kNormal has 12 statements but gives 16 rows, since 74 and 97 bring three
    // each, one per component. A number listed twice would have its rows expected twice.
    rows.insert(rows.end(), block.begin(), block.end());
  }
  return rows;
}

// A setting, the groups and labels its table covers.
struct Case {
  // Text for the failure trace only; it selects nothing. It should differ from case to case,
  // because many settings share statements such as 113 and 163 and a row's name alone does not
  // tell which setting went wrong.
  const char* what;
  // Pairs of switch name and value, handed to the stream unchanged; an empty list leaves the
  // switches at their defaults. The values decide which alternative of a statement is expected.
  // VALIDPHASES, for example, picks the RHO row: 110 for Liquid-FreeWater, 111 for the default,
  // 112 for the two settings with a vapor and two liquids, and none of the three for Solid-Only.
  Values values;
  // Whether the inlet port is connected. It changes the expected rows even with the same switches:
  // in group 79 the slip row is 163 for an inlet that is not connected and 161 or 162 for a
  // connected one, and the rows tying the moments to the inlet, 416 to 423, are expected only in
  // connected cases.
  bool connected;
  // Two ranges, both with their ends included: groups k1 to k2 and, within them, statement labels
  // first to last. The case for the molar weights uses labels 99 to 100 and expects both. A label
  // range is usually wider than the list, since it also spans the alternatives that other settings
  // would choose, so each number in the list must lie inside it.
  int k1, k2, first, last;
  // Held by reference, so the list must outlive the case; the ones used are constants at namespace
  // scope. The choice of list carries the meaning of the setting. With mole flows normalised, row
  // 137 is FCN times the sum of FCR, less F times FCR: 1.6313357 * 2.41477 - 0.8772971 * 0.4937629
  // = 3.5061238. With mole flows summed, row 140 sets FCN equal to FCR and row 141 makes F the sum
  // of the FCN.
  const std::vector<int>& statements;
  // Empty by default, so most cases leave it out. Connections alone can change the rows: the last
  // two connected cases have the same empty switches, yet connecting FR gives 170 and 173, where
  // the factor 1 + IN_F.AV stands on FR, while connecting FMR gives 171 and 172, where it stands
  // on FMR. Connecting IN_F.SLIP turns the slip row from 175 to 174.
  Names connect = {};  // variables connected to the flowsheet
};

// The rows of groups k1 to k2 in one setting, against the table.
void Check(const Case& c) {
  // A test runs all its cases in one loop, so the trace is what ties a failure to its setting. It
  // holds until Check returns and so also covers failures reported from inside CheckWorkedRows.
  SCOPED_TRACE(c.what);
  // A new stream for each case, so switches, connections and spread values of one setting cannot
  // reach the next. The three components are the same in all cases, even where FEEDINDEX leaves
  // benzene out; that is why statement 118 still has three rows there while 128 has two.
  Stream s(kThree, c.values, c.connected);
  // Cases that name no variables skip both the connecting and the Build call, and go on with the
  // stream as its constructor left it.
  if (!c.connect.empty()) {
    // Receives the reason when a connection fails. It is shared by the whole loop, which does no
    // harm because the first failure leaves the function.
    std::string error;
    // A failed ASSERT returns from Check, not from the test around it, so the remaining variables
    // and the comparison are skipped for this case while the caller's loop goes on to the next
    // one. Going on here would compare rows of a setting that was never reached.
    for (const std::string& v : c.connect) ASSERT_TRUE(s.problem.ConnectVariable(v, false, &error)) << error;
    // Build comes after the last connection, because the connections decide which statements the
    // stream has. A result other than 0 counts as failure, and the problem's own message goes into
    // the report.
    ASSERT_EQ(s.problem.Build(), 0) << s.problem.Error();
  }
  // Must come after any Build and before the comparison, since the worked numbers hold only at the
  // spread values. Distinct values are what give the residuals their force: were OUT_P.AV and
  // IN_F.AV equal, row 70 would be 0 whatever its signs, but at 0.2209643 and 0.19148 it is
  // 0.0294843. A variable must get the same value in each setting, as the settings share one
  // table.
  s.Spread();
  // The comparison rests on residuals and entries together. Row 118 for WATER is ZMN times MW,
  // less ZN times MWC: 0.3375043 * 0.9300971 - 1.3718414 * 1.0818657 = -1.1702364, and each entry
  // is the other factor of its product, with the sign of its term. A variable that occurs twice
  // keeps two entries: FCR(WATER) in row 120 has 1.0 and -1.3718414, not their sum.
  CheckWorkedRows(s, c.k1, c.k2, c.first, c.last, Rows(c.statements));
}

TEST(PolymerStreamValues, PortsFlowsAndCompositionsBySwitch) {
  // The base for settings without assays: the feed is named and the other switches keep their
  // defaults. The cases for the normal pass-through, the molar weights and the mole flows use it
  // as it stands and differ only in the groups they look at, so a changed default would show up in
  // them first.
  const Values free = {{"FEEDINDEX", "{WATER,BENZENE,TOLUENE}"}};
  // Makes the switches of a case from the base and the ones that set it apart. It captures by
  // reference, which is sound because it is called only while the test body, and so the base, is
  // alive.
  auto with = [&](const Values& more) {
    // Works on a copy, so what one case adds does not carry over to the next.
    Values v = free;
    // Appends without looking for a name that is already there. None of the calls here repeats
    // FEEDINDEX; a repeated name would stand in the list twice, the base's value first.
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  // One assay and one blend beside the components, no phase sub-model.
  auto assayed = [&](const Values& more) {
    // A1 and B1 must be named in their own lists and also in FEEDINDEX, so that they carry feed
    // values like the components. The rows then break them down: row 126 takes from Z(WATER) not
    // only ZR(WATER) but also ZR(A1) times the WATER fraction of assay A1, and the same for blend
    // B1. Solid-Only keeps the density rows 110 to 112 and row 160 out of these lists.
    Values v = {{"ASSAYBLEND", "true"}, {"ASSAYNAMES", "{A1}"}, {"BLENDNAMES", "{B1}"},
                {"FEEDINDEX", "{WATER,BENZENE,TOLUENE,A1,B1}"}, {"VALIDPHASES", "Solid-Only"}};
    // Here a name does occur twice: the case of mass fractions brings its own FEEDINDEX, without
    // BENZENE, after the one set above. Its expected rows are for the shorter feed, so the case
    // depends on the later value taking effect. Putting the additions in front would turn that
    // round.
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  // The fields stand in the order of Case, and the last one is given only where variables are
  // connected. The tear cases stop at group 70 and label 93, so the rows that tie the stream to
  // its outlet, 94 to 98, are not looked at there. The case named mole fractions writes its
  // switches out in full and does not start from the base: its feed holds A1 but no BENZENE, and
  // ASSAYBLEND is not set. Row 128 therefore sums ZR over WATER, TOLUENE and A1.
  const Case cases[] = {
      {"normal", free, false, 70, 75, 70, 98, kNormal},
      {"cut", with({{"PASSTHROUGH", "Cut"}}), false, 70, 75, 70, 98, kCut},
      {"tear forward", with({{"PASSTHROUGH", "Tear_ForwardP"}}), false, 70, 70, 70, 93, kTearForward},
      {"tear reverse", with({{"PASSTHROUGH", "Tear_ReverseP"}}), false, 70, 70, 70, 93, kTearReverse},
      {"molar weights", free, false, 76, 77, 99, 100, kMolarWeights},
      {"mole flows", free, false, 79, 79, 102, 163, kMoleFlows},
      {"mass fractions",
       with({{"FLOWBASIS", "Mass"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"COMPBASIS", "Mass-Frac"}}), false, 79,
       79, 102, 163, kMassFractions},
      {"volume, concentrations",
       with({{"FLOWBASIS", "Volume"}, {"VALIDPHASES", "Liquid-FreeWater"}, {"COMPBASIS", "Mole-Conc"}}), false, 79,
       79, 102, 163, kVolumeConcentrations},
      {"standard volume flows summed",
       with({{"FLOWBASIS", "StdVol"}, {"VALIDPHASES", "Solid-Only"}, {"COMPBASIS", "StdVol-Flow"},
             {"TOTFLOWSPEC", "false"}}),
       false, 79, 79, 102, 163, kStdVolFlowsSummed},
      {"mass flows", with({{"VALIDPHASES", "Solid-Only"}, {"COMPBASIS", "Mass-Flow"}}), false, 79, 79, 102, 163,
       kMassFlows},
      {"mass flows summed",
       with({{"VALIDPHASES", "Solid-Only"}, {"COMPBASIS", "Mass-Flow"}, {"TOTFLOWSPEC", "false"}}), false, 79, 79,
       102, 163, kMassFlowsSummed},
      {"mole flows summed",
       with({{"VALIDPHASES", "Solid-Only"}, {"COMPBASIS", "Mole-Flow"}, {"TOTFLOWSPEC", "false"}}), false, 79, 79,
       102, 163, kMoleFlowsSummed},
      {"standard volume fractions", with({{"VALIDPHASES", "Solid-Only"}, {"COMPBASIS", "StdVol-Frac"}}), false, 79,
       79, 102, 163, kStdVolFractions},
      {"standard volume flows", with({{"VALIDPHASES", "Solid-Only"}, {"COMPBASIS", "StdVol-Flow"}}), false, 79, 79,
       102, 163, kStdVolFlows},
      {"mass concentrations", with({{"VALIDPHASES", "Solid-Only"}, {"COMPBASIS", "Mass-Conc"}}), false, 79, 79, 102,
       163, kMassConcentrations},
      {"assays, mole fractions", assayed({{"COMPBASIS", "Mole-Frac"}}), false, 79, 79, 102, 163, kAssayMoleFractions},
      {"assays, mass flows", assayed({{"COMPBASIS", "Mass-Flow"}}), false, 79, 79, 102, 163, kAssayMassFlows},
      {"assays, mole flows summed", assayed({{"COMPBASIS", "Mole-Flow"}, {"TOTFLOWSPEC", "false"}}), false, 79, 79,
       102, 163, kAssayMoleFlowsSummed},
      {"assays, standard volume fractions", assayed({{"COMPBASIS", "StdVol-Frac"}}), false, 79, 79, 102, 163,
       kAssayStdVolFractions},
      {"assays, standard volume flows summed", assayed({{"COMPBASIS", "StdVol-Flow"}, {"TOTFLOWSPEC", "false"}}),
       false, 79, 79, 102, 163, kAssayStdVolFlowsSummed},
      {"mole fractions",
       {{"FEEDINDEX", "{WATER,TOLUENE,A1}"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"COMPBASIS", "Mole-Frac"}},
       false, 79, 79, 102, 163, kMoleFractions},
      {"assays, mass fractions, connected and cut",
       assayed({{"PASSTHROUGH", "Cut"}, {"FLOWBASIS", "Mass"}, {"COMPBASIS", "Mass-Frac"},
                {"FEEDINDEX", "{WATER,TOLUENE,A1,B1}"}}),
       true, 79, 79, 102, 163,
       kAssayMassFractionsCut, {"IN_F.SLIP"}},
      {"assays, mole flows, connected and cut",
       assayed({{"PASSTHROUGH", "Cut"}, {"FLOWBASIS", "Volume"}, {"COMPBASIS", "Mole-Flow"}}), true, 79, 79, 102,
       163, kAssayMoleFlowsCut},
      {"assays, standard volume flows", assayed({{"FLOWBASIS", "StdVol"}, {"COMPBASIS", "StdVol-Flow"}}), false, 79,
       79, 102, 163, kAssayStdVolFlows},
      {"assays, mass flows summed", assayed({{"COMPBASIS", "Mass-Flow"}, {"TOTFLOWSPEC", "false"}}), false, 79, 79,
       102, 163, kAssayMassFlowsSummed},
      {"connected, molar total", {}, true, 80, 80, 164, 175, kConnectedMoles, {"FR"}},
      {"connected, mass total", {}, true, 80, 80, 164, 175, kConnectedMass, {"FMR", "IN_F.SLIP"}},
      {"distribution points over sites",
       {{"DISTRIBUTION", "On"}, {"DISTTYPE", "MWD"}, {"NPTSMWD", "2"}, {"POLYMER_IN_STREAM", "Yes"},
        {"SEGMENTS", "{A,B}"}, {"SITES", "1:2"}, {"POLYATTSEL", "{SZMOM,SSFLOW}"}, {"VALIDPHASES", "Solid-Only"},
        {"SFLOW_SCALE", "0.0033"}},
       false, 81, 81, 176, 178, kPointsOverSites},
  };
  // A fatal failure inside Check ends that case only, so one run reports on the other settings
  // too.
  for (const Case& c : cases) Check(c);
}

// Covers labels 395 to 423. The scale factors enter the worked rows directly, so changing one
// means working rows again. ZMOM_SCALE 0.0021 gives the entry 1/2.1 = 0.4761905 on ZMOMC in row
// 416 and -2.1 on each site's SZMOM in row 420. SFLOW_SCALE 0.0033 gives 1/3.3 = 0.3030303 in row
// 417 and -3.3 in row 421. SMOM_SCALE 0.047 gives 1/0.047 = 21.2765957 in row 418 and -0.047 in
// row 422.
TEST(PolymerStreamValues, MomentLinksBySwitch) {
  // Scale factors apart from each other: the site attributes share them.
  const Values polymer = {{"POLYMER_IN_STREAM", "Yes"}, {"SEGMENTS", "{A,B}"}, {"SENSORACTIVE", "Yes"},
                          {"ZMOM_SCALE", "0.0021"},      {"SFLOW_SCALE", "0.0033"}, {"SMOM_SCALE", "0.047"}};
  // Same scheme as in the test above, but on a base that has the polymer, two segments and the
  // sensor switched on. That is why the sensor links 413 to 415 are expected in all cases here,
  // with two rows for 414, one per segment.
  auto with = [&](const Values& more) {
    Values v = polymer;
    // The additions name only switches that the base does not have, namely phases, sites and the
    // selected attributes, so no name occurs twice and their place in the list does not matter.
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  // The cases share group 83 and the label range and differ in where the moments are tied. The
  // first has no connected inlet and expects links to the flash, 407 to 409, beside those to the
  // sensor. The other four are connected and expect inlet rows: composite attributes give 416 to
  // 418, site attributes 420 to 422. Leaving SMOM or SSMOM out of POLYATTSEL replaces the last of
  // these by 419 or 423.
  const Case cases[] = {
      {"free-water flash and sensor",
       with({{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"POLYATTSEL", "{ZMOM,SFLOW,SMOM}"}}), false, 83, 83, 395,
       423, kSubModelMoments},
      {"inlet, composite", with({{"POLYATTSEL", "{ZMOM,SFLOW,SMOM}"}}), true, 83, 83, 395, 423, kInletMoments},
      {"inlet, composite without the second moment", with({{"POLYATTSEL", "{ZMOM,SFLOW}"}}), true, 83, 83, 395, 423,
       kInletMomentsNoSecond},
      {"inlet, sites", with({{"SITES", "1:2"}, {"POLYATTSEL", "{SZMOM,SSFLOW,SSMOM}"}}), true, 83, 83, 395, 423,
       kInletSiteMoments},
      {"inlet, sites without the second moment", with({{"SITES", "1:2"}, {"POLYATTSEL", "{SZMOM,SSFLOW}"}}), true, 83,
       83, 395, 423, kInletSiteMomentsNoSecond},
  };
  // The order of the cases has no effect on the results, since Check starts from a new stream each
  // time; a new setting can be added at any place in the array.
  for (const Case& c : cases) Check(c);
}

}  // namespace
