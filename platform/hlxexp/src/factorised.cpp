#include "factorised.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <utility>

namespace hlx::solving {
namespace {

using Sparse = Eigen::SparseMatrix<double>;

// A null direction of a block carried through the blocks after it is one
// of the whole matrix where the whole moves its rows by no more than this
// part of the move (a singular block after it may not take what it
// carries).
constexpr double kCarried = 1e-6;

// Each row's largest entry, each column multiplied by `multiply` (none:
// 1), 1 where it has none that is positive and finite; finite: whether
// every entry so multiplied is.
Eigen::VectorXd RowLargest(const Sparse& A, const Eigen::VectorXd& multiply = {}, bool* finite = nullptr) {
  Eigen::VectorXd largest = Eigen::VectorXd::Zero(A.rows());
  bool all = true;
  for (int k = 0; k < A.outerSize(); ++k)
    for (Sparse::InnerIterator it(A, k); it; ++it) {
      const double entry = std::fabs(multiply.size() > 0 ? it.value() * multiply[k] : it.value());
      all = all && std::isfinite(entry);
      largest[it.row()] = std::max(largest[it.row()], entry);
    }
  for (Eigen::Index i = 0; i < A.rows(); ++i)
    if (!(largest[i] > 0.0) || !std::isfinite(largest[i])) largest[i] = 1.0;
  if (finite != nullptr) *finite = all;
  return largest;
}

// Whether an LU succeeded with no pivot below the threshold, its rows
// divided and its columns multiplied by the given scales (none: 1).
bool Decides(const PivotedLU& lu, double threshold, const Eigen::VectorXd& divide = {},
             const Eigen::VectorXd& multiply = {}) {
  return lu.info() == Eigen::Success && lu.SmallestPivot(divide, multiply) >= threshold;
}

// The measures of J's columns that equilibrate it: with its rows divided
// by their largest entries, the inverse of each column's largest.
Eigen::VectorXd Equilibrating(const Sparse& J) {
  const Eigen::VectorXd row = RowLargest(J);
  Eigen::VectorXd column = Eigen::VectorXd::Zero(J.cols());
  for (int k = 0; k < J.outerSize(); ++k)
    for (Sparse::InnerIterator it(J, k); it; ++it) column[k] = std::max(column[k], std::fabs(it.value()) / row[it.row()]);
  for (Eigen::Index u = 0; u < J.cols(); ++u)
    if (!(column[u] > 0.0) || !std::isfinite(column[u])) column[u] = 1.0;
  return column.cwiseInverse();
}

}  // namespace

// The k-th pivot stands in the row and column of the matrix that the
// permutations take to k (P_r A P_c^-1 = L U); scaled so, it is the pivot
// the scaled matrix has in the same order.
double PivotedLU::SmallestPivot(const Eigen::VectorXd& divide, const Eigen::VectorXd& multiply) const {
  const auto& rows = rowsPermutation().indices();
  const auto& columns = colsPermutation().indices();
  std::vector<Eigen::Index> rowAt(static_cast<std::size_t>(cols())), columnAt(static_cast<std::size_t>(cols()));
  for (Eigen::Index i = 0; i < cols(); ++i) {
    rowAt[static_cast<std::size_t>(rows[i])] = i;
    columnAt[static_cast<std::size_t>(columns[i])] = i;
  }
  double smallest = std::numeric_limits<double>::infinity();
  for (Eigen::Index k = 0; k < cols(); ++k) {
    double pivot = 0.0;
    for (SCMatrix::InnerIterator it(m_Lstore, k); it; ++it)
      if (it.row() == k) {
        pivot = std::fabs(it.value());
        break;
      }
    if (divide.size() > 0) pivot /= divide[rowAt[static_cast<std::size_t>(k)]];
    if (multiply.size() > 0) pivot *= multiply[columnAt[static_cast<std::size_t>(k)]];
    smallest = std::min(smallest, pivot);
  }
  return smallest;
}

// One block's diagonal part: its unknowns, and its LU where that decides
// it regular, else its singular values.
struct Factorised::Block {
  std::vector<int> rows, unknowns;
  PivotedLU lu;
  bool byLU = false;  // its LU decides it regular
  Eigen::BDCSVD<Eigen::MatrixXd> svd;
  Eigen::Index rank = 0;
};

Factorised::Factorised(const Sparse& J, Blocks blocks, double threshold)
    : m_blocksOf(std::move(blocks)), m_threshold(threshold) {
  m_regular = J.rows() == 0 && J.cols() == 0;  // nothing to decide
  if (J.rows() == 0 || J.cols() == 0) return;
  bool finite = true;
  m_measures = Equilibrating(J);
  m_row = RowLargest(J, m_measures, &finite);
  if (!finite) return;
  m_J = &J;
  m_lu.compute(J);
  m_regular = m_whole = Decides(m_lu, threshold, m_row, m_measures);
  if (m_regular || m_blocksOf().rows.empty()) return;
  Analyse(threshold);
  m_regular = true;
  for (const auto& block : m_blocks) m_regular = m_regular && block->rank == static_cast<Eigen::Index>(block->rows.size());
  m_null = Directions(threshold);
}

// Each block by its own diagonal part: by its LU where that succeeds with
// no pivot below `suspect`, else by its singular values (its rank those
// above the threshold).
void Factorised::Analyse(double suspect) {
  if (m_equilibrated.size() == 0) {
    m_equilibrated = *m_J;
    for (int k = 0; k < m_equilibrated.outerSize(); ++k)
      for (Sparse::InnerIterator it(m_equilibrated, k); it; ++it)
        it.valueRef() = it.value() * m_measures[k] / m_row[it.row()];
    m_equilibrated.makeCompressed();
  }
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
    block->lu.compute(part);
    block->byLU = Decides(block->lu, suspect);
    block->rank = size;
    if (!block->byLU) {
      block->svd.compute(Eigen::MatrixXd(part), Eigen::ComputeFullU | Eigen::ComputeFullV);
      // The threshold in the units of the whole, whose rows' largest
      // entries are 1 (its largest singular value at least that), not of
      // the block's own largest singular value.
      const double largest = block->svd.singularValues()[0];
      block->svd.setThreshold(largest > m_threshold ? m_threshold / largest : 1.0);
      block->rank = block->svd.rank();
    }
    m_blocks.push_back(std::move(block));
  }
}

const Eigen::MatrixXd& Factorised::NearlyNull(double within) {
  if (m_J == nullptr || (m_whole && Decides(m_lu, within, m_row, m_measures))) return m_null;
  if (m_blocksOf().rows.empty()) return m_null;
  if (m_blocks.empty() || m_suspect < within) Analyse(within);
  m_near = Directions(within);
  return m_near;
}

Factorised::~Factorised() = default;

bool Factorised::Solve(const Eigen::VectorXd& right, Eigen::VectorXd& d) const {
  if (!m_regular) return false;
  if (right.size() == 0) {
    d.resize(0);
    return true;
  }
  if (m_lu.info() != Eigen::Success) return Particular(right, d);
  d = m_lu.solve(right);
  return m_lu.info() == Eigen::Success && d.allFinite();
}

bool Factorised::Particular(const Eigen::VectorXd& right, Eigen::VectorXd& d) const {
  if (m_blocks.empty()) return false;
  Eigen::VectorXd c = Eigen::VectorXd::Zero(m_equilibrated.cols());
  if (!Forward(Eigen::VectorXd(m_row.cwiseInverse().asDiagonal() * right), c)) return false;
  d = m_measures.asDiagonal() * c;
  return d.allFinite();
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
  const Eigen::VectorXd solved = block.byLU ? Eigen::VectorXd(block.lu.solve(part)) : Eigen::VectorXd(block.svd.solve(part));
  for (Eigen::Index k = 0; k < size; ++k) x[block.unknowns[static_cast<std::size_t>(k)]] = solved[k];
}

// Solves every block in order (rows: the right-hand side by rows).
bool Factorised::Forward(const Eigen::VectorXd& rows, Eigen::VectorXd& x) const {
  for (std::size_t b = 0; b < m_blocks.size(); ++b) SolveBlock(b, rows, x);
  return x.allFinite();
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

// Each direction of a decomposed block whose singular value is at most
// `within` (the whole's rows' largest entries being 1), the block's own
// unknowns moved along it and
// those of the blocks before it held, carried through the blocks after it
// (their rows kept at 0); kept where the whole matrix then moves its rows
// by no more than kCarried of the move. One column a direction, over the
// unknowns.
Eigen::MatrixXd Factorised::Directions(double within) const {
  std::vector<Eigen::VectorXd> directions;
  Eigen::VectorXd rows = Eigen::VectorXd::Zero(m_equilibrated.rows());
  std::vector<bool> reached(static_cast<std::size_t>(m_equilibrated.rows()), false);
  for (std::size_t b = 0; b < m_blocks.size(); ++b) {
    const Block& block = *m_blocks[b];
    if (block.byLU) continue;
    const Eigen::VectorXd& values = block.svd.singularValues();
    const Eigen::MatrixXd& V = block.svd.matrixV();
    for (Eigen::Index k = 0; k < V.cols(); ++k) {
      if (!(values[k] <= within)) continue;
      Eigen::VectorXd c = Eigen::VectorXd::Zero(m_equilibrated.cols());
      for (std::size_t i = 0; i < block.unknowns.size(); ++i) c[block.unknowns[i]] = V(static_cast<Eigen::Index>(i), k);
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
      directions.push_back(m_measures.asDiagonal() * c);
    }
  }
  Eigen::MatrixXd out(m_equilibrated.cols(), static_cast<Eigen::Index>(directions.size()));
  for (std::size_t k = 0; k < directions.size(); ++k) out.col(static_cast<Eigen::Index>(k)) = directions[k];
  return out;
}

}  // namespace hlx::solving
