// A prefix tree of an equation as one line, for tests that compare trees:
// operator codes as numbers, variables by name, integers as i<n>, reals as
// r<x>, texts as t, loop members as #<n>.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "hlxexp/model.h"

namespace brindle::testing {

inline std::string Tree(const std::vector<hlx::ExprNode>& nodes) {
  std::ostringstream out;
  out.precision(12);  // a constant wrong in its eighth digit shows
  for (const auto& n : nodes) {
    switch (n.kind) {
      case hlx::ExprNode::Op: out << n.code << ' '; break;
      case hlx::ExprNode::Variable: out << n.variable->Name() << ' '; break;
      case hlx::ExprNode::Integer: out << 'i' << n.integer << ' '; break;
      case hlx::ExprNode::Real: out << 'r' << n.real << ' '; break;
      case hlx::ExprNode::Text: out << "t "; break;
      case hlx::ExprNode::Index: out << '#' << n.integer << ' '; break;
    }
  }
  return out.str();
}

}  // namespace brindle::testing
