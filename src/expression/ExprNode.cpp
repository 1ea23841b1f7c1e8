#include "expression/ExprNode.h"

// Rotates every left child up until the node at hand has none, then frees it and moves on
// to its right child: linear time, no recursion and no memory, so a left-deep tree of any
// depth (a long sum) is freed as safely as a small one.
void TExprNodeDeleter::operator()(TExprNode* node) const noexcept {
  while (node) {
    if (node->Left) {
      TExprNode* left = node->Left.release();
      node->Left.reset(left->Right.release());
      left->Right.reset(node);
      node = left;
    } else {
      TExprNode* right = node->Right.release();
      delete node;
      node = right;
    }
  }
}
