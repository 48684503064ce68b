#include "factorised.h"

#include <Eigen/SVD>
#include <Eigen/SparseQR>

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <utility>

namespace hlx::solving {
namespace {

using Sparse = Eigen::SparseMatrix<double>;
using SparseQR = Eigen::SparseQR<Sparse, Eigen::COLAMDOrdering<int>>;

// A null direction of a block carried through the blocks after it is one
// of the whole matrix where the whole moves its rows by no more than this
// part of the move (a singular block after it may not take what it
// carries).
constexpr double kCarried = 1e-6;
// The largest singular block decomposed dense by its singular values;
// larger ones by the sparse QR, whose time and memory grow with its
// entries.
constexpr Eigen::Index kDense = 64;
// The residual, in the equilibrated measure with the right-hand side's
// largest entry near 1, above which a step of the LU is refined once by it
// (a solve, not a new factorisation): a nearly singular matrix (a smoothed
// flash's) leaves its first solve off by up to 4e-6 there, and 6e-11 once
// refined.
constexpr double kSolved = 1e-8;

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
          std::ldexp(it.value(), -(p.row[static_cast<std::size_t>(it.row())] + p.column[static_cast<std::size_t>(k)]));
  S.makeCompressed();
  return S;
}

// v with entry i multiplied by 2^(sign powers[i] - shift).
Eigen::VectorXd Times(const Eigen::VectorXd& v, const std::vector<int>& powers, int sign, int shift = 0) {
  Eigen::VectorXd out(v.size());
  for (Eigen::Index i = 0; i < v.size(); ++i) out[i] = std::ldexp(v[i], sign * powers[static_cast<std::size_t>(i)] - shift);
  return out;
}

// The power of two of v's largest entry multiplied by 2^(sign powers):
// the shift that keeps v so multiplied within the range of a double, its
// largest entry near 1 and none passing below the smallest normal number
// for want of it (a right-hand side, and a direction, whose size is free).
int Shift(const Eigen::VectorXd& v, const std::vector<int>& powers, int sign) {
  int shift = std::numeric_limits<int>::min();
  for (Eigen::Index i = 0; i < v.size(); ++i)
    if (v[i] != 0.0 && std::isfinite(v[i]))
      shift = std::max(shift, std::ilogb(v[i]) + sign * powers[static_cast<std::size_t>(i)]);
  return shift == std::numeric_limits<int>::min() ? 0 : shift;
}

// Whether an LU succeeded with no pivot below the threshold.
bool Decides(const PivotedLU& lu, double threshold) {
  return lu.info() == Eigen::Success && lu.SmallestPivot() >= threshold;
}

}  // namespace

double PivotedLU::SmallestPivot() const {
  double smallest = std::numeric_limits<double>::infinity();
  for (Eigen::Index k = 0; k < cols(); ++k) {
    double pivot = 0.0;
    for (SCMatrix::InnerIterator it(m_Lstore, k); it; ++it)
      if (it.row() == k) {
        pivot = std::fabs(it.value());
        break;
      }
    smallest = std::min(smallest, pivot);
  }
  return smallest;
}

// One block's diagonal part, equilibrated within its own rows and
// columns: its unknowns, and its LU where that decides it regular, else
// its decomposition (svd where it is small, else qr), its rank and the
// directions that move its rows by at most the threshold it was decomposed
// at, in its own units.
struct Factorised::Block {
  std::vector<int> rows, unknowns;
  Powers own;
  PivotedLU lu;
  bool byLU = false;
  std::unique_ptr<Eigen::JacobiSVD<Eigen::MatrixXd>> svd;
  std::unique_ptr<SparseQR> qr;
  Eigen::Index rank = 0;
  Eigen::MatrixXd near;
  double threshold = 0.0;  // the rank's: a singular value at or below it counts as 0

  void Decompose(const Sparse& part, double rank, double within);
  Eigen::VectorXd Solve(const Eigen::VectorXd& right) const;
};

// Its singular values where it is small: rank those above `rank`, near the
// right singular vectors of those at or below `within`. Else the sparse QR
// that sets aside every column whose remainder is at or below `within`
// (its rank the columns kept), near = P [-R11^-1 R12; I].
void Factorised::Block::Decompose(const Sparse& part, double rankThreshold, double within) {
  threshold = rankThreshold;
  const Eigen::Index size = part.cols();
  if (size <= kDense) {
    svd = std::make_unique<Eigen::JacobiSVD<Eigen::MatrixXd>>(Eigen::MatrixXd(part),
                                                               Eigen::ComputeFullU | Eigen::ComputeFullV);
    const Eigen::VectorXd& values = svd->singularValues();
    rank = 0;
    for (Eigen::Index k = 0; k < size; ++k) rank += values[k] > threshold ? 1 : 0;
    Eigen::Index first = size;
    while (first > 0 && values[first - 1] <= within) --first;
    near = svd->matrixV().rightCols(size - first);
    return;
  }
  qr = std::make_unique<SparseQR>();
  qr->setPivotThreshold(within);
  qr->compute(part);
  rank = qr->info() == Eigen::Success ? qr->rank() : 0;
  if (qr->info() != Eigen::Success) return;
  const Sparse& R = qr->matrixR();
  const Sparse R11 = R.topLeftCorner(rank, rank);
  near.resize(size, size - rank);
  for (Eigen::Index k = rank; k < size; ++k) {
    Eigen::VectorXd z = Eigen::VectorXd::Zero(size);
    Eigen::VectorXd along = Eigen::VectorXd(R.col(k)).head(rank);
    R11.triangularView<Eigen::Upper>().solveInPlace(along);
    z.head(rank) = -along;
    z[k] = 1.0;
    near.col(k - rank) = qr->colsPermutation() * z;
  }
}

// Its diagonal part solved for `right` in its own units: by its LU, else
// with nothing along the directions its rank counts as 0.
Eigen::VectorXd Factorised::Block::Solve(const Eigen::VectorXd& right) const {
  if (byLU) return lu.solve(right);
  if (qr) return qr->solve(right);
  if (!svd) return Eigen::VectorXd::Zero(right.size());
  const Eigen::VectorXd& values = svd->singularValues();
  Eigen::VectorXd along = svd->matrixU().transpose() * right;
  for (Eigen::Index k = 0; k < along.size(); ++k) along[k] = values[k] > threshold ? along[k] / values[k] : 0.0;
  return svd->matrixV() * along;
}

Factorised::Factorised(const Sparse& J, Blocks blocks, double threshold)
    : m_blocksOf(std::move(blocks)), m_threshold(threshold) {
  m_regular = J.rows() == 0 && J.cols() == 0;  // nothing to decide
  if (J.rows() == 0 || J.cols() == 0 || !Equilibrate(J, m_powers)) return;
  m_finite = true;
  m_equilibrated = Scaled(J, m_powers);
  m_lu.compute(m_equilibrated);
  m_regular = m_whole = Decides(m_lu, threshold);
  if (m_regular || m_blocksOf().rows.empty()) return;
  Analyse(threshold);
  m_regular = true;
  for (const auto& block : m_blocks) m_regular = m_regular && block->rank == static_cast<Eigen::Index>(block->rows.size());
  if (!m_regular) m_null = Directions();
}

// Each block by its own diagonal part, equilibrated within itself: by its
// LU where that succeeds with no pivot below `suspect`, else decomposed
// (its rank by the threshold, its directions within `suspect`).
void Factorised::Analyse(double suspect) {
  m_byRow = m_equilibrated;
  m_blocks.clear();
  m_suspect = suspect;
  m_blockOfRow.assign(static_cast<std::size_t>(m_equilibrated.rows()), 0);
  std::vector<int> position(static_cast<std::size_t>(m_equilibrated.cols()), -1);
  const BlockOrder& order = m_blocksOf();
  for (const std::vector<int>& rowsOf : order.rows) {
    auto block = std::make_unique<Block>();
    block->rows = rowsOf;
    for (int row : rowsOf) m_blockOfRow[static_cast<std::size_t>(row)] = m_blocks.size();
    for (std::size_t k = 0; k < rowsOf.size(); ++k) {
      const int u = order.unknownOf[static_cast<std::size_t>(rowsOf[k])];
      block->unknowns.push_back(u);
      position[static_cast<std::size_t>(u)] = static_cast<int>(k);
    }
    std::vector<Eigen::Triplet<double>> entries;
    for (std::size_t k = 0; k < rowsOf.size(); ++k)
      for (decltype(m_byRow)::InnerIterator it(m_byRow, rowsOf[k]); it; ++it)
        if (const int at = position[static_cast<std::size_t>(it.col())]; at >= 0)
          entries.emplace_back(static_cast<int>(k), at, it.value());
    for (int u : block->unknowns) position[static_cast<std::size_t>(u)] = -1;
    const auto size = static_cast<Eigen::Index>(rowsOf.size());
    Sparse part(size, size);
    part.setFromTriplets(entries.begin(), entries.end());
    part.makeCompressed();
    Equilibrate(part, block->own);
    part = Scaled(part, block->own);
    block->lu.compute(part);
    block->byLU = Decides(block->lu, suspect);
    block->rank = size;
    if (!block->byLU) block->Decompose(part, m_threshold, suspect);
    m_blocks.push_back(std::move(block));
  }
}

const Eigen::MatrixXd& Factorised::NearlyNull(double within) {
  if (!m_finite || (m_whole && Decides(m_lu, within)) || m_blocksOf().rows.empty()) return m_null;
  if (m_blocks.empty() || m_suspect < within) Analyse(within);
  m_near = Directions();
  return m_near;
}

Factorised::~Factorised() = default;

bool Factorised::Solve(const Eigen::VectorXd& right, Eigen::VectorXd& d) const {
  if (!m_regular) return false;
  if (right.size() == 0) {
    d.resize(0);
    return true;
  }
  if (!m_whole) return Forward(right, d);
  const int shift = Shift(right, m_powers.row, -1);
  const Eigen::VectorXd rows = Times(right, m_powers.row, -1, shift);
  Eigen::VectorXd c = m_lu.solve(rows);
  if (const Eigen::VectorXd left = rows - m_equilibrated * c; left.cwiseAbs().maxCoeff() > kSolved)
    c += m_lu.solve(left);
  d = Times(c, m_powers.column, -1, -shift);
  return m_lu.info() == Eigen::Success && d.allFinite();
}

bool Factorised::Particular(const Eigen::VectorXd& right, Eigen::VectorXd& d) const {
  return !m_blocks.empty() && Forward(right, d);
}

// Solves block b in the equilibrated units: its rows' right-hand side
// less what the unknowns already found give in them, into x.
void Factorised::SolveBlock(std::size_t b, const Eigen::VectorXd& rows, Eigen::VectorXd& x) const {
  const Block& block = *m_blocks[b];
  const auto size = static_cast<Eigen::Index>(block.rows.size());
  Eigen::VectorXd part(size);
  for (Eigen::Index k = 0; k < size; ++k) {
    const int row = block.rows[static_cast<std::size_t>(k)];
    double known = 0.0;
    for (decltype(m_byRow)::InnerIterator it(m_byRow, row); it; ++it) known += it.value() * x[it.col()];
    part[k] = rows[row] - known;
  }
  const int shift = Shift(part, block.own.row, -1);
  const Eigen::VectorXd solved =
      Times(block.Solve(Times(part, block.own.row, -1, shift)), block.own.column, -1, -shift);
  for (Eigen::Index k = 0; k < size; ++k) x[block.unknowns[static_cast<std::size_t>(k)]] = solved[k];
}

// J d = right solved block by block in order, in the equilibrated units.
bool Factorised::Forward(const Eigen::VectorXd& right, Eigen::VectorXd& d) const {
  const int shift = Shift(right, m_powers.row, -1);
  const Eigen::VectorXd rows = Times(right, m_powers.row, -1, shift);
  Eigen::VectorXd c = Eigen::VectorXd::Zero(m_equilibrated.cols());
  for (std::size_t b = 0; b < m_blocks.size(); ++b) SolveBlock(b, rows, c);
  d = Times(c, m_powers.column, -1, -shift);
  return d.allFinite();
}

// Carries what block b's unknowns hold in x through the blocks after it
// whose rows it reaches, in their order, their rows kept at 0: the blocks
// it does not reach stay at 0. False where x is not finite. moved: the
// unknowns x moves.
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

// Each direction of a decomposed block that moves its rows by at most
// the threshold it was decomposed at (Block::near), the block's own unknowns moved along it and
// those of the blocks before it held, carried through the blocks after it
// (their rows kept at 0); kept where the whole matrix then moves its rows
// by no more than kCarried of the move. One column a direction, over the
// unknowns, its largest entry 1.
Eigen::MatrixXd Factorised::Directions() const {
  std::vector<Eigen::VectorXd> directions;
  Eigen::VectorXd rows = Eigen::VectorXd::Zero(m_equilibrated.rows());
  std::vector<bool> reached(static_cast<std::size_t>(m_equilibrated.rows()), false);
  for (std::size_t b = 0; b < m_blocks.size(); ++b) {
    const Block& block = *m_blocks[b];
    if (block.byLU) continue;
    for (Eigen::Index k = 0; k < block.near.cols(); ++k) {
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
