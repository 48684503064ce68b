#include "factorised.h"

#include <Eigen/QR>
#include <Eigen/SVD>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>
#include <utility>

namespace hlx::solving {
namespace {

using Sparse = Eigen::SparseMatrix<double>;

// A null direction of a block carried through the blocks after it is one of the whole matrix where the whole
// moves its rows by no more than this part of the move (a singular block after it may not take what it
// carries).
constexpr double kCarried = 1e-6;
// The residual, in the equilibrated measure with the right-hand side's largest entry near 1, above which a
// step of the LU is refined once by it (a solve, not a new factorisation): a nearly singular matrix (a
// smoothed flash's) leaves its first solve off by up to 4e-6 there, and 6e-11 once refined.
constexpr double kSolved = 1e-8;

// x times 2^e, rounded as std::ldexp rounds it, by one multiplication
// where the power is a normal number (a tenth of the call).
double Power(double x, int e) {
  if (e < -1022 || e > 1023) return std::ldexp(x, e);
  return x * std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52);
}

// The powers of two that equilibrate A: each row's largest entry, each
// column's then, each row's again; a row or column of zeros keeps 2^0.
// False where an entry is not finite.
bool Equilibrate(const Sparse& A, Powers& p) {
  if (!Eigen::Map<const Eigen::VectorXd>(A.valuePtr(), A.nonZeros()).allFinite()) return false;
  constexpr int kNone = std::numeric_limits<int>::min();
  p.row.clear();
  p.column.clear();
  const auto largest = [&](bool ofRows) {
    std::vector<int> top(static_cast<std::size_t>(ofRows ? A.rows() : A.cols()), kNone);
    for (int k = 0; k < A.outerSize(); ++k)
      for (Sparse::InnerIterator it(A, k); it; ++it) {
        if (it.value() == 0.0) continue;
        const auto i = static_cast<std::size_t>(it.row());
        const int e = std::ilogb(it.value()) - (p.row.empty() ? 0 : p.row[i]) -
                      (p.column.empty() ? 0 : p.column[static_cast<std::size_t>(k)]);
        int& t = top[ofRows ? i : static_cast<std::size_t>(k)];
        t = std::max(t, e);
      }
    for (int& t : top)
      if (t == kNone) t = 0;
    return top;
  };
  p.row = largest(true);
  p.column = largest(false);
  const std::vector<int> again = largest(true);
  for (std::size_t i = 0; i < again.size(); ++i) p.row[i] += again[i];
  return true;
}

// A so equilibrated.
Sparse Scaled(const Sparse& A, const Powers& p) {
  Sparse S = A;
  for (int k = 0; k < S.outerSize(); ++k)
    for (Sparse::InnerIterator it(S, k); it; ++it)
      it.valueRef() =
          Power(it.value(), -(p.row[static_cast<std::size_t>(it.row())] + p.column[static_cast<std::size_t>(k)]));
  S.makeCompressed();
  return S;
}

// v with entry i multiplied by 2^(sign powers[i] - shift).
Eigen::VectorXd Times(const Eigen::VectorXd& v, const std::vector<int>& powers, int sign, int shift = 0) {
  Eigen::VectorXd out(v.size());
  for (Eigen::Index i = 0; i < v.size(); ++i) out[i] = Power(v[i], sign * powers[static_cast<std::size_t>(i)] - shift);
  return out;
}

// The power of two of v's largest entry multiplied by 2^(sign powers): the shift that keeps v so multiplied
// within the range of a double, its largest entry near 1 and none passing below the smallest normal number
// for want of it (a right-hand side, and a direction, whose size is free).
int Shift(const Eigen::VectorXd& v, const std::vector<int>& powers, int sign) {
  int shift = std::numeric_limits<int>::min();
  for (Eigen::Index i = 0; i < v.size(); ++i)
    if (v[i] != 0.0 && std::isfinite(v[i]))
      shift = std::max(shift, std::ilogb(v[i]) + sign * powers[static_cast<std::size_t>(i)]);
  return shift == std::numeric_limits<int>::min() ? 0 : shift;
}

}  // namespace

double* PivotedLU::Pivot(Eigen::Index k) const {
  for (SCMatrix::InnerIterator it(m_Lstore, k); it; ++it)
    if (it.row() == k) return &it.valueRef();
  return nullptr;
}

double PivotedLU::SmallestPivot() const {
  if (info() != Eigen::Success) return -1.0;
  double smallest = std::numeric_limits<double>::infinity();
  for (Eigen::Index k = 0; k < cols(); ++k) {
    const double* pivot = Pivot(k);
    smallest = std::min(smallest, pivot != nullptr ? std::fabs(*pivot) : 0.0);
  }
  return smallest;
}

std::vector<Eigen::Index> PivotedLU::Steady(double small) {
  std::vector<Eigen::Index> steadied;
  for (Eigen::Index k = 0; k < cols(); ++k)
    if (double* pivot = Pivot(k); pivot != nullptr && std::fabs(*pivot) < small) {
      *pivot = 1.0;
      steadied.push_back(k);
    }
  return steadied;
}

// One block's diagonal part, equilibrated within its own rows and columns: its unknowns, its LU (its own, or
// the whole matrix's where it is the whole), which decides it regular where no pivot is below the threshold,
// and where a pivot is below `within` its decomposition: the singular values and vectors of the part over an
// orthonormal basis of the directions that may be null or nearly so, those U of its LU gives with each such
// pivot set to 1 (U' z = e_j for each such column j: U' v lies in their span for every v that U takes to 0),
// its rank, the directions that move its rows by at most `within`, in its own units (near, the `nullity` null
// ones last).
struct Factorised::Block {
  std::vector<int> rows, unknowns;
  Powers own;
  Sparse ownPart;
  const Sparse* part = &ownPart;  // its own, or the whole matrix where it is the whole
  PivotedLU ownLU;
  PivotedLU* lu = &ownLU;
  bool byLU = false;
  Eigen::MatrixXd basis, near;
  Eigen::JacobiSVD<Eigen::MatrixXd, Eigen::HouseholderQRPreconditioner> svd;  // of a tall part times the basis
  Eigen::Index rank = 0, nullity = 0;
  double threshold = 0.0;  // the rank's: a singular value at or below it counts as 0

  void Decompose(double rank, double within);
  Eigen::VectorXd Solve(const Eigen::VectorXd& right) const;
};

// Its singular values over the basis: rank those above `rank`, near the directions of those at or below
// `within`. Its LU keeps those pivots set to 1, a regular LU that Solve starts from. No basis where the LU
// failed.
void Factorised::Block::Decompose(double rankThreshold, double within) {
  threshold = rankThreshold;
  const Eigen::Index size = part->cols();
  if (lu->info() != Eigen::Success) return;
  const std::vector<Eigen::Index> small = lu->Steady(within);
  const auto p = static_cast<Eigen::Index>(small.size());
  Eigen::MatrixXd Z = Eigen::MatrixXd::Zero(size, p);
  for (Eigen::Index j = 0; j < p; ++j) Z(small[static_cast<std::size_t>(j)], j) = 1.0;
  lu->matrixU().solveInPlace(Z);
  Z = lu->colsPermutation().inverse() * Z;
  basis = Eigen::HouseholderQR<Eigen::MatrixXd>(Z).householderQ() * Eigen::MatrixXd::Identity(size, p);
  svd.compute(*part * basis, Eigen::ComputeThinU | Eigen::ComputeThinV);
  const Eigen::VectorXd& values = svd.singularValues();
  Eigen::Index count = 0;
  for (Eigen::Index k = 0; k < values.size(); ++k) {
    nullity += values[k] <= threshold ? 1 : 0;
    count += values[k] <= within ? 1 : 0;
  }
  rank = byLU ? size : size - nullity;
  near = basis * svd.matrixV().rightCols(count);
}

// Its diagonal part solved for `right` in its own units: by its LU where that decides it, else by its
// steadied LU and the least-squares fit of what that leaves over the basis, nothing taken along the
// directions its rank counts as 0.
Eigen::VectorXd Factorised::Block::Solve(const Eigen::VectorXd& right) const {
  if (byLU) return lu->solve(right);
  if (basis.cols() == 0) return Eigen::VectorXd::Zero(right.size());
  const Eigen::VectorXd d = lu->solve(right);
  const Eigen::VectorXd& values = svd.singularValues();
  Eigen::VectorXd along = svd.matrixU().transpose() * (right - *part * d);
  for (Eigen::Index k = 0; k < along.size(); ++k) along[k] = values[k] > threshold ? along[k] / values[k] : 0.0;
  return d + basis * (svd.matrixV() * along);
}

Factorised::Factorised(const Sparse& J, Blocks blocks, double threshold, double within)
    : m_blocksOf(std::move(blocks)), m_threshold(threshold), m_within(std::max(within, threshold)) {
  m_regular = J.rows() == 0 && J.cols() == 0;  // nothing to decide
  if (J.rows() == 0 || J.cols() == 0 || !Equilibrate(J, m_powers)) return;
  m_finite = true;
  m_equilibrated = Scaled(J, m_powers);
  m_lu.compute(m_equilibrated);
  m_least = m_lu.SmallestPivot();
  m_regular = m_whole = m_least >= threshold;
  if (m_regular || m_blocksOf().rows.empty()) return;
  Analyse();
  m_regular = true;
  for (const auto& block : m_blocks) m_regular = m_regular && block->rank == static_cast<Eigen::Index>(block->rows.size());
}

const Eigen::MatrixXd& Factorised::NullSpace() {
  if (!m_null) m_null = m_regular ? Eigen::MatrixXd() : Directions(false);
  return *m_null;
}

// Each block by its own diagonal part, equilibrated within itself: regular where its LU succeeds with no
// pivot below the threshold, and decomposed where one is below `within` (its rank, where its LU does not
// decide it, by the threshold). A block that is the whole matrix is that matrix, as equilibrated, with its
// LU, where that did not decide it regular (and so takes no step of its own).
void Factorised::Analyse() {
  m_blocks.clear();
  m_blockOfRow.assign(static_cast<std::size_t>(m_equilibrated.rows()), 0);
  std::vector<int> position(static_cast<std::size_t>(m_equilibrated.cols()), -1);
  const BlockOrder& order = m_blocksOf();
  const bool whole = order.rows.size() == 1 && !m_whole;  // its rows and unknowns in the matrix's order
  if (!whole) m_byRow = m_equilibrated;
  std::vector<int> all(whole ? position.size() : 0);
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
  for (const std::vector<int>& listed : order.rows) {
    const std::vector<int>& rowsOf = whole ? all : listed;
    auto block = std::make_unique<Block>();
    block->rows = rowsOf;
    for (int row : rowsOf) m_blockOfRow[static_cast<std::size_t>(row)] = m_blocks.size();
    for (std::size_t k = 0; k < rowsOf.size(); ++k) {
      const int u = whole ? rowsOf[k] : order.unknownOf[static_cast<std::size_t>(rowsOf[k])];
      block->unknowns.push_back(u);
      position[static_cast<std::size_t>(u)] = static_cast<int>(k);
    }
    const auto size = static_cast<Eigen::Index>(rowsOf.size());
    block->own.row = block->own.column = std::vector<int>(rowsOf.size(), 0);
    if (whole) {
      block->part = &m_equilibrated;
      block->lu = &m_lu;
    } else {
      std::vector<Eigen::Triplet<double>> entries;
      for (std::size_t k = 0; k < rowsOf.size(); ++k)
        for (decltype(m_byRow)::InnerIterator it(m_byRow, rowsOf[k]); it; ++it)
          if (const int at = position[static_cast<std::size_t>(it.col())]; at >= 0)
            entries.emplace_back(static_cast<int>(k), at, it.value());
      Sparse part(size, size);
      part.setFromTriplets(entries.begin(), entries.end());
      Equilibrate(part, block->own);
      block->lu->compute(block->ownPart = Scaled(part, block->own));
    }
    for (int u : block->unknowns) position[static_cast<std::size_t>(u)] = -1;
    const double least = whole ? m_least : block->lu->SmallestPivot();
    block->byLU = least >= m_threshold;
    block->rank = size;
    if (!(least >= m_within)) block->Decompose(m_threshold, m_within);
    m_blocks.push_back(std::move(block));
  }
}

const Eigen::MatrixXd& Factorised::NearlyNull() {
  if (!m_finite || (m_whole && m_least >= m_within) || m_blocksOf().rows.empty()) return NullSpace();
  if (m_blocks.empty()) Analyse();
  bool null = !m_regular;  // the near directions are the null space's
  for (const auto& block : m_blocks) null = null && block->near.cols() == (block->byLU ? 0 : block->nullity);
  if (null) return NullSpace();
  m_near = Directions(true);
  return m_near;
}

Factorised::~Factorised() = default;

bool Factorised::Solve(const Eigen::VectorXd& right, Eigen::VectorXd& d) const {
  if (!m_regular) return false;
  if (right.size() == 0) {
    d.resize(0);
    return true;
  }
  if (!m_whole) return Particular(right, d);
  const int shift = Shift(right, m_powers.row, -1);
  const Eigen::VectorXd rows = Times(right, m_powers.row, -1, shift);
  Eigen::VectorXd c = m_lu.solve(rows);
  if (const Eigen::VectorXd left = rows - m_equilibrated * c; left.cwiseAbs().maxCoeff() > kSolved)
    c += m_lu.solve(left);
  d = Times(c, m_powers.column, -1, -shift);
  return m_lu.info() == Eigen::Success && d.allFinite();
}


// Solves block b in the equilibrated units: its rows' right-hand side
// less what the unknowns already found give in them, into x.
void Factorised::SolveBlock(std::size_t b, const Eigen::VectorXd& rows, Eigen::VectorXd& x) const {
  const Block& block = *m_blocks[b];
  const auto size = static_cast<Eigen::Index>(block.rows.size());
  Eigen::VectorXd part(size);
  for (Eigen::Index k = 0; k < size; ++k) {
    const int row = block.rows[static_cast<std::size_t>(k)];
    double known = 0.0;  // nothing before the first block, whose rows m_byRow may not hold
    if (b > 0)
      for (decltype(m_byRow)::InnerIterator it(m_byRow, row); it; ++it) known += it.value() * x[it.col()];
    part[k] = rows[row] - known;
  }
  const int shift = Shift(part, block.own.row, -1);
  const Eigen::VectorXd solved =
      Times(block.Solve(Times(part, block.own.row, -1, shift)), block.own.column, -1, -shift);
  for (Eigen::Index k = 0; k < size; ++k) x[block.unknowns[static_cast<std::size_t>(k)]] = solved[k];
}

// J d = right solved block by block in order, in the equilibrated units.
bool Factorised::Particular(const Eigen::VectorXd& right, Eigen::VectorXd& d) const {
  if (m_blocks.empty()) return false;
  const int shift = Shift(right, m_powers.row, -1);
  const Eigen::VectorXd rows = Times(right, m_powers.row, -1, shift);
  Eigen::VectorXd c = Eigen::VectorXd::Zero(m_equilibrated.cols());
  for (std::size_t b = 0; b < m_blocks.size(); ++b) SolveBlock(b, rows, c);
  d = Times(c, m_powers.column, -1, -shift);
  return d.allFinite();
}

// Carries what block b's unknowns hold in x through the blocks after it whose rows it reaches, in their
// order, their rows kept at 0: the blocks it does not reach stay at 0. False where x is not finite. moved:
// the unknowns x moves.
bool Factorised::Carry(Eigen::VectorXd& x, std::size_t b, std::vector<int>& moved) const {
  const Eigen::VectorXd none = Eigen::VectorXd::Zero(m_equilibrated.rows());
  std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> pending;
  std::vector<bool> queued(m_blocks.size(), false);
  const auto reach = [&](int u) {
    moved.push_back(u);
    for (Sparse::InnerIterator it(m_equilibrated, u); it; ++it)
      if (const std::size_t to = m_blockOfRow[static_cast<std::size_t>(it.row())]; to > b && !queued[to]) {
        queued[to] = true;
        pending.push(to);
      }
  };
  for (int u : m_blocks[b]->unknowns)
    if (x[u] != 0.0) reach(u);
  while (!pending.empty()) {
    const std::size_t next = pending.top();
    pending.pop();
    SolveBlock(next, none, x);
    for (int u : m_blocks[next]->unknowns)
      if (x[u] != 0.0) reach(u);
  }
  for (int u : moved)
    if (!std::isfinite(x[u])) return false;
  return true;
}

// Each null direction of a block whose rank its decomposition decides, or with near each direction of a
// decomposed block that moves its rows by at most `within` (Block::near), the block's own unknowns moved
// along it and those of the blocks before it held, carried through the blocks after it (their rows kept at
// 0); kept where the whole matrix then moves its rows by no more than kCarried of the move. One column a
// direction, over the unknowns, its largest entry 1.
Eigen::MatrixXd Factorised::Directions(bool near) const {
  std::vector<Eigen::VectorXd> directions;
  Eigen::VectorXd rows = Eigen::VectorXd::Zero(m_equilibrated.rows());
  std::vector<bool> reached(static_cast<std::size_t>(m_equilibrated.rows()), false);
  for (std::size_t b = 0; b < m_blocks.size(); ++b) {
    const Block& block = *m_blocks[b];
    const Eigen::Index count = near ? block.near.cols() : block.byLU ? 0 : block.nullity;
    for (Eigen::Index k = block.near.cols() - count; k < block.near.cols(); ++k) {
      const Eigen::VectorXd& z = block.near.col(k);
      const Eigen::VectorXd own = Times(z, block.own.column, -1, Shift(z, block.own.column, -1));
      Eigen::VectorXd c = Eigen::VectorXd::Zero(m_equilibrated.cols());
      for (std::size_t i = 0; i < block.unknowns.size(); ++i) c[block.unknowns[i]] = own[static_cast<Eigen::Index>(i)];
      std::vector<int> moved;
      if (!Carry(c, b, moved)) continue;
      // The rows the direction moves, from the columns it moves.
      double moves = 0.0, size = 0.0;
      std::vector<int> touched;
      for (int u : moved) {
        size += c[u] * c[u];
        for (Sparse::InnerIterator it(m_equilibrated, u); it; ++it) {
          if (!reached[static_cast<std::size_t>(it.row())]) touched.push_back(static_cast<int>(it.row()));
          reached[static_cast<std::size_t>(it.row())] = true;
          rows[it.row()] += it.value() * c[u];
        }
      }
      for (int r : touched) {
        moves += rows[r] * rows[r];
        rows[r] = 0.0;
        reached[static_cast<std::size_t>(r)] = false;
      }
      if (!(std::sqrt(moves) <= kCarried * std::sqrt(size))) continue;
      const Eigen::VectorXd d = Times(c, m_powers.column, -1, Shift(c, m_powers.column, -1));
      const double most = d.cwiseAbs().maxCoeff();
      if (most > 0.0 && std::isfinite(most)) directions.push_back(d / most);
    }
  }
  Eigen::MatrixXd out(m_equilibrated.cols(), static_cast<Eigen::Index>(directions.size()));
  for (std::size_t k = 0; k < directions.size(); ++k) out.col(static_cast<Eigen::Index>(k)) = directions[k];
  return out;
}

}  // namespace hlx::solving

// Eigen's pivoting of column jcol and its division of L's column by the
// pivot, but that a column elimination leaves all 0 (a singular matrix)
// takes its first row with a pivot of 0 and a column of L of 0s, and the
// factorisation goes on; only a column with no entry left fails.
template <>
Eigen::Index Eigen::internal::SparseLUImpl<double, int>::pivotL(const Index jcol, const RealScalar& diagpivotthresh,
                                                                  IndexVector& perm_r, IndexVector& iperm_c,
                                                                  Index& pivrow, GlobalLU_t& glu) {
  // The supernode's first column, its columns before jcol, its rows.
  const Index first = glu.xsup(glu.supno(jcol)), before = jcol - first;
  const Index height = glu.xlsub(first + 1) - glu.xlsub(first), lda = glu.xlusup(first + 1) - glu.xlusup(first);
  double* supernode = &glu.lusup.data()[glu.xlusup(first)];
  double* column = &glu.lusup.data()[glu.xlusup(jcol)];
  int* rows = &glu.lsub.data()[glu.xlsub(first)];
  const Index diagonal = iperm_c(jcol);
  double largest = -1.0;
  Index at = before, diag = -1;
  for (Index i = before; i < height; ++i) {
    if (std::fabs(column[i]) > largest) {
      largest = std::fabs(column[i]);
      at = i;
    }
    if (rows[i] == diagonal) diag = i;
  }
  if (largest < 0.0) {  // no entry left
    pivrow = diagonal;
    perm_r(pivrow) = static_cast<int>(jcol);
    return jcol + 1;
  }
  if (diag >= 0 && column[diag] != 0.0 && std::fabs(column[diag]) >= diagpivotthresh * largest) at = diag;
  pivrow = rows[at];
  perm_r(pivrow) = static_cast<int>(jcol);
  if (at != before) {
    std::swap(rows[at], rows[before]);
    for (Index c = 0; c <= before; ++c) std::swap(supernode[at + c * lda], supernode[before + c * lda]);
  }
  const double inverse = column[before] == 0.0 ? 0.0 : 1.0 / column[before];  // Eigen's rounding kept
  for (Index k = before + 1; k < height; ++k) column[k] *= inverse;
  return 0;
}
