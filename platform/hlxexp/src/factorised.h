// The Jacobian of a square problem at one point, factorised once, with its
// rank decided there by one rule, which Newton's step, the test of
// convergence by the step and what a converged point leaves free all read
// (solver.cpp).
//
// The rule: the matrix is taken with each row divided by its largest entry
// and each column then by its largest (the equilibrating measures), each
// row's largest entry taken again with the columns so measured, so that no
// unit of a row or of an unknown decides. The matrix itself is factorised
// by sparse LU with partial pivoting, whose pivots, so scaled, are those of
// the scaled matrix in the same order. Where that succeeds with every such
// pivot at or above the threshold, the matrix is regular and the LU gives
// the step: nothing more is decomposed. Otherwise the blocks of the rows
// (the strongly connected parts of their pairing with the unknowns)
// decide, each by its own diagonal part: a block whose own LU so succeeds
// is regular, and each other one is decomposed dense by its singular
// values, those at or below the threshold counting as 0 (in the units in
// which every row's largest entry is 1, so that the whole's largest
// singular value is at least 1: a block of one small entry is as small as
// the whole sees it).
// The matrix is singular where a block is: so a singular part costs a dense
// decomposition of its block alone, and a well-posed system whose smallest
// singular value is tiny but whose blocks solve one after another (a chain
// x_i = 2 x_(i+1)) is regular however its unknowns are numbered.
#pragma once

#include <Eigen/Dense>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>

#include <functional>
#include <memory>
#include <vector>

namespace hlx::solving {

// Sparse LU with partial pivoting that tells its smallest pivot (U's
// diagonal, which the supernodes of L hold).
class PivotedLU : public Eigen::SparseLU<Eigen::SparseMatrix<double>> {
 public:
  // The smallest pivot, with the matrix's rows divided by `divide` and
  // its columns multiplied by `multiply` where they are given.
  double SmallestPivot(const Eigen::VectorXd& divide, const Eigen::VectorXd& multiply) const;
};

// The blocks of a square matrix's rows in an order they can be solved in
// (each block's rows read only the unknowns of its own block and of those
// before it), and the unknown paired with each row.
struct BlockOrder {
  std::vector<std::vector<int>> rows;
  std::vector<int> unknownOf;
};

class Factorised {
 public:
  // blocks: those of J's pattern, asked for only where the LU of the
  // whole does not decide; threshold: the rank's (above).
  using Blocks = std::function<const BlockOrder&()>;
  Factorised(const Eigen::SparseMatrix<double>& J, Blocks blocks, double threshold);
  ~Factorised();
  Factorised(const Factorised&) = delete;
  Factorised& operator=(const Factorised&) = delete;

  bool Regular() const { return m_regular; }
  // J d = right, where the matrix is regular, by the LU of the whole
  // where that succeeded (its pivots decide nothing once the blocks have
  // found it regular), else by the blocks: false where it is singular or d
  // is not finite.
  bool Solve(const Eigen::VectorXd& right, Eigen::VectorXd& d) const;
  // Where it is singular: a least-squares solution of J d = right found
  // block by block, each singular block's by its singular values (nothing
  // along its null space). False where it is not finite.
  bool Particular(const Eigen::VectorXd& right, Eigen::VectorXd& d) const;
  // A basis of the null space over the unknowns, one column a direction:
  // each null direction of a singular block carried through the blocks
  // after it. Empty where the matrix is regular.
  const Eigen::MatrixXd& NullSpace() const { return m_null; }
  // The directions along which the rows, so measured, move by at most
  // `within` (at least the threshold) of a unit move: the null space and
  // those near it, found as it is, each block whose LU has a pivot below
  // `within` decomposed by its singular values. What the rank is stays as
  // decided.
  const Eigen::MatrixXd& NearlyNull(double within);

 private:
  struct Block;
  void Analyse(double suspect);
  void SolveBlock(std::size_t b, const Eigen::VectorXd& rows, Eigen::VectorXd& x) const;
  bool Forward(const Eigen::VectorXd& rows, Eigen::VectorXd& x) const;
  bool Carry(Eigen::VectorXd& x, std::size_t b, std::vector<int>& moved) const;
  Eigen::MatrixXd Directions(double within) const;

  // The columns' equilibrating measures, and each row's largest entry
  // with the columns measured by them.
  Eigen::VectorXd m_measures, m_row;
  // The matrix (the caller's, which outlives this), and so measured,
  // made where the blocks decide.
  const Eigen::SparseMatrix<double>* m_J = nullptr;
  Eigen::SparseMatrix<double> m_equilibrated;
  PivotedLU m_lu;
  Blocks m_blocksOf;
  bool m_regular = false, m_whole = false;  // m_whole: the LU of the whole decided it regular
  double m_threshold;
  // Where the LU of the whole does not decide: the blocks, each with its
  // own decomposition (a block's LU decides it where no pivot is below
  // m_suspect), and the equilibrated matrix by rows.
  std::vector<std::unique_ptr<Block>> m_blocks;
  std::vector<std::size_t> m_blockOfRow;
  double m_suspect = 0.0;
  Eigen::SparseMatrix<double, Eigen::RowMajor> m_byRow;
  Eigen::MatrixXd m_null, m_near;
};

}  // namespace hlx::solving
