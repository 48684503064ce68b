// The Jacobian of a square problem at one point, factorised once, with its
// rank decided there by one rule, which Newton's step, the test of
// convergence by the step and what a converged point leaves free all read
// (solver.cpp).
//
// The rule: the matrix is equilibrated by powers of two (each row divided by its largest entry, each
// column then by its largest, each row again), exact and free of overflow whatever the units, and its
// sparse LU with partial pivoting is taken and its pivots judged. Where every pivot is at or above the
// threshold, the matrix is regular and the LU gives the step. Otherwise the blocks of the rows (the
// strongly connected parts of their pairing with the unknowns) decide, each by its own diagonal part
// equilibrated again within itself, so that what its rows hold of earlier blocks measures nothing (a
// block that is the whole matrix keeps its LU): a block whose LU has no pivot below the threshold is
// regular, each other one decomposed by its singular values over the directions that its U gives for
// its small pivots, one count giving the rank, the null space and the nearly-null directions. So a
// singular part costs its block's LU and a few solves with U (a loop of thousands of unknowns, time and
// memory near linear), and a system whose blocks solve one after another (a chain x_i = 2 x_(i+1), or a
// row fixing one unknown from another's large slope) is regular however its unknowns are numbered.
#pragma once

#include <Eigen/Dense>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace hlx::solving {

// Sparse LU with partial pivoting that tells its smallest pivot (U's
// diagonal, which the supernodes of L hold). A column that elimination
// leaves all 0 gets a pivot of 0 and the factorisation goes on (the
// pivoting below), so a singular matrix is factorised whole and its null
// space read from U.
class PivotedLU : public Eigen::SparseLU<Eigen::SparseMatrix<double>> {
 public:
  double SmallestPivot() const;  // -1 where the factorisation failed
  // Sets each pivot below `small` to 1, which leaves the LU of a regular
  // matrix that differs from the factorised one in those columns of U
  // alone; answers those columns.
  std::vector<Eigen::Index> Steady(double small);

 private:
  double* Pivot(Eigen::Index k) const;  // U's of column k, where it is held
};

// The blocks of a square matrix's rows in an order they can be solved in
// (each block's rows read only the unknowns of its own block and of those
// before it), and the unknown paired with each row.
struct BlockOrder {
  std::vector<std::vector<int>> rows;
  std::vector<int> unknownOf;
};

// The powers of two that equilibrate a matrix: entry (i, j) is divided by
// 2^(row[i] + column[j]).
struct Powers {
  std::vector<int> row, column;
};

class Factorised {
 public:
  // blocks: those of J's pattern, asked for only where the LU of the
  // whole does not decide; threshold: the rank's (above); within: that of
  // the directions near the null space (NearlyNull).
  using Blocks = std::function<const BlockOrder&()>;
  Factorised(const Eigen::SparseMatrix<double>& J, Blocks blocks, double threshold, double within);
  ~Factorised();
  Factorised(const Factorised&) = delete;
  Factorised& operator=(const Factorised&) = delete;

  bool Regular() const { return m_regular; }
  // J d = right, where the matrix is regular, by the LU of the whole
  // where that decided it, else block by block: false where it is
  // singular or d is not finite.
  bool Solve(const Eigen::VectorXd& right, Eigen::VectorXd& d) const;
  // Where its blocks decide (always where it is singular): J d = right
  // solved block by block, each singular block's by its steadied LU and the
  // least-squares fit over its basis. False where not, or not finite.
  bool Particular(const Eigen::VectorXd& right, Eigen::VectorXd& d) const;
  // A basis of the null space over the unknowns, one column a direction
  // (each scaled to its largest entry): each null direction of a singular
  // block carried through the blocks after it, found where first asked.
  // Empty where the matrix is regular.
  const Eigen::MatrixXd& NullSpace();
  // The directions along which the rows, so measured, move by at most
  // `within` (at least the threshold) of a unit move: the null space and
  // those near it, found as it is, each block whose LU has a pivot below
  // `within` decomposed (once for the point). What the rank is stays as
  // decided.
  const Eigen::MatrixXd& NearlyNull();

 private:
  struct Block;
  void Analyse();
  void SolveBlock(std::size_t b, const Eigen::VectorXd& rows, Eigen::VectorXd& x) const;
  bool Carry(Eigen::VectorXd& x, std::size_t b, std::vector<int>& moved) const;
  Eigen::MatrixXd Directions(bool near) const;

  Powers m_powers;
  // J equilibrated, whose LU judges the pivots and takes the step.
  Eigen::SparseMatrix<double> m_equilibrated;
  PivotedLU m_lu;
  Blocks m_blocksOf;
  bool m_finite = false, m_regular = false, m_whole = false;  // m_whole: the LU of the whole decided it regular
  double m_threshold, m_within, m_least = -1.0;  // m_least: the smallest pivot of m_lu (Least)
  // Where the LU of the whole does not decide: the blocks, each with its
  // own LU and decomposition, and the equilibrated matrix by rows (where
  // they are not one block of the whole).
  std::vector<std::unique_ptr<Block>> m_blocks;
  std::vector<std::size_t> m_blockOfRow;
  Eigen::SparseMatrix<double, Eigen::RowMajor> m_byRow;
  std::optional<Eigen::MatrixXd> m_null;  // found where first asked
  Eigen::MatrixXd m_near;
};

}  // namespace hlx::solving

// The pivoting of each column of the LU: Eigen's, but a column that
// elimination leaves all 0 takes its first row with a pivot of 0 instead
// of ending the factorisation (factorised.cpp).
template <>
Eigen::Index Eigen::internal::SparseLUImpl<double, int>::pivotL(const Index jcol, const RealScalar& diagpivotthresh,
                                                                  IndexVector& perm_r, IndexVector& iperm_c,
                                                                  Index& pivrow, GlobalLU_t& glu);
