#include "expression/ExprProgram.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "expression/ElementaryFunctions.h"
#include "expression/FunctionTable.h"
#include "expression/NumberLiteral.h"
#include "expression/OperationTable.h"
#include "expression/Tokenizer.h"

namespace {

std::int64_t VariableIndex(const TExprNode& node) {
  std::int64_t index = -1;
  std::from_chars(node.Text.data(), node.Text.data() + node.Text.size(), index);
  return index;
}

// What a power node does with its exponent literal, decided once.
struct TExponent {
  TCheckedOp Op = TCheckedOp::PowReal; // BadExponent, InvalidExponent or one of the Pow codes
  long double Value = 0;
  std::int64_t Count = 0;
};

TExponent ClassifyExponent(const std::string& literal) {
  TExponent e;
  if (!LiteralToValue(literal, e.Value)) {
    e.Op = TCheckedOp::BadExponent;
    return e;
  }
  const long double rounded = Elementary::RoundToIntegral(e.Value);
  if (Elementary::Abs(rounded) >= Elementary::Two63) {
    e.Op = TCheckedOp::InvalidExponent;
    return e;
  }
  e.Count = static_cast<std::int64_t>(rounded);
  if (rounded != e.Value || e.Value < 0) e.Op = TCheckedOp::PowReal;
  else if (e.Count == 0) e.Op = TCheckedOp::PowZero;
  else if (e.Count == 1) e.Op = TCheckedOp::PowOne;
  else e.Op = TCheckedOp::PowInt;
  return e;
}

bool IsBinary(std::int32_t kind) { return FindBinary(kind) != nullptr; }

bool AlwaysFails(TCheckedOp op) {
  return op == TCheckedOp::BadLiteral || op == TCheckedOp::BadExponent || op == TCheckedOp::InvalidExponent;
}

// The checked operation of a node kind other than tkPower (which its exponent decides).
TCheckedOp CheckedOpOf(std::int32_t kind) {
  if (const TFunctionRow* function = FindFunction(kind)) return function->Checked;
  if (const TBinaryRow* binary = FindBinary(kind)) return binary->Checked;
  if (kind == tkNumber) return TCheckedOp::Number;
  if (kind == tkVariable) return TCheckedOp::Variable;
  return TCheckedOp::Negate;
}

// Nodes in the tree, counted without recursion.
std::size_t NodeCount(const TExprNode& tree) {
  std::size_t count = 0;
  std::vector<const TExprNode*> pending{&tree};
  while (!pending.empty()) {
    const TExprNode* node = pending.back();
    pending.pop_back();
    ++count;
    if (node->Left) pending.push_back(node->Left.get());
    if (node->Right) pending.push_back(node->Right.get());
  }
  return count;
}

} // namespace

// Longer fast lists keep the block runner: their code would fill megabytes for a term that
// nobody types.
constexpr std::size_t MachineCodeLimit = 1 << 16;

TExprProgram::TExprProgram(const TExprNode& tree) {
  // Sized once: a term can be hundreds of thousands of nodes long.
  const std::size_t nodes = NodeCount(tree);
  FChecked.reserve(nodes + 1);
  FFast.reserve(nodes + 1);
  CompileChecked(tree);
  // A literal or an exponent that always faults leaves the checked list alone in charge.
  const bool alwaysFails =
      std::any_of(FChecked.begin(), FChecked.end(), [](const TCheckedInstr& in) { return AlwaysFails(in.Op); });
  if (!alwaysFails) CompileFast(tree);
  // Only the first variable has a value in a block.
  if (FFast.size() >= 2 && FVariableCount <= 1 && FFast.size() <= MachineCodeLimit)
    FMachineCode = TMachineCode::Translate(FFast);
}

// Post-order, except that a power's exponent is classified before its base is visited:
// the exponent is evaluated first, so its fault comes before any fault of the base.
void TExprProgram::CompileChecked(const TExprNode& tree) {
  struct TFrame {
    const TExprNode* Node;
    bool Expanded;
  };
  std::vector<TFrame> pending{{&tree, false}};
  std::size_t depth = 0, maxDepth = 0;
  while (!pending.empty()) {
    const TFrame frame = pending.back();
    pending.pop_back();
    const TExprNode& node = *frame.Node;
    TCheckedInstr in;
    if (node.Kind != tkPower) in.Op = CheckedOpOf(node.Kind);
    if (node.Kind == tkNumber) {
      if (!LiteralToValue(node.Text, in.Value)) {
        in.Op = TCheckedOp::BadLiteral;
        in.Count = static_cast<std::int64_t>(FBadLiterals.size());
        FBadLiterals.push_back(node.Text);
      }
      maxDepth = std::max(maxDepth, ++depth);
    } else if (node.Kind == tkVariable) {
      in.Count = VariableIndex(node);
      maxDepth = std::max(maxDepth, ++depth);
    } else if (!frame.Expanded) {
      pending.push_back({&node, true});
      if (node.Kind == tkPower) {
        const TExponent exponent = ClassifyExponent(node.Right->Text);
        if (AlwaysFails(exponent.Op)) {
          TCheckedInstr fault;
          fault.Op = exponent.Op;
          fault.Count = static_cast<std::int64_t>(FBadLiterals.size());
          FBadLiterals.push_back(node.Right->Text);
          FChecked.push_back(fault);
        }
      } else if (IsBinary(node.Kind)) {
        pending.push_back({node.Right.get(), false});
      }
      pending.push_back({node.Left.get(), false});
      continue;
    } else if (node.Kind == tkPower) {
      const TExponent exponent = ClassifyExponent(node.Right->Text);
      if (AlwaysFails(exponent.Op)) continue; // emitted before the base
      in.Op = exponent.Op;
      in.Count = exponent.Count;
      in.Value = exponent.Value;
    } else if (IsBinary(node.Kind)) {
      --depth;
    }
    FChecked.push_back(in);
  }
  FScratchSize = std::max(FScratchSize, maxDepth);
  FCheckedDepth = std::max<std::size_t>(maxDepth, 1);
}

namespace {

// Where a leaf operand comes from in the fast list.
enum class TSource { X, V, D, T };

bool IsLeaf(const TExprNode& node) { return node.Kind == tkNumber || node.Kind == tkVariable; }

struct TLeaf {
  TSource Source;
  std::int32_t Index = 0;
  double Number = 0;
  long double Value = 0;
};

TLeaf LeafOf(const TExprNode& node) {
  TLeaf leaf;
  if (node.Kind == tkVariable) {
    leaf.Index = static_cast<std::int32_t>(VariableIndex(node));
    leaf.Source = leaf.Index == 0 ? TSource::X : TSource::V;
    return leaf;
  }
  LiteralToValue(node.Text, leaf.Value); // converts: the program has no bad literal here
  leaf.Number = static_cast<double>(leaf.Value);
  leaf.Source = static_cast<long double>(leaf.Number) == leaf.Value && !__builtin_isnan(leaf.Number) ? TSource::D : TSource::T;
  return leaf;
}

// The binary operation with a leaf operand: forward (A = A op leaf) or reversed (A = leaf op A).
TFastOp LeafBinaryOp(const TBinaryRow& row, TSource source, bool reversed) {
  return (reversed ? row.LeafLeft : row.Leaf)[static_cast<std::size_t>(source)];
}

// The binary operation whose left operand was pushed to slot (0 in a register, others spilled).
TFastOp SlotBinaryOp(const TBinaryRow& row, std::size_t slot) { return row.Slot[slot == 0 ? 0 : 1]; }

// Whether a constant right operand passes the operation's guard: the fast list tests it
// here, once, and not while it runs.
bool ConstantPasses(const TBinaryRow& row, const TLeaf& leaf) { return Passes(row.Guard, leaf.Value); }

// A fused operation on X whose fast list relies on the entry check |X| < 2^63.
bool GuardsBelowTwo63(TFastOp op) {
#define STREIFEN_BINARY_FORM(...)
#define STREIFEN_PUSHED_FORM(...)
#define STREIFEN_UNARY_FORM(op, Op, guard, x87, operand)                                      \
  case TFastOp::op: return TOperand::operand == TOperand::X && TFastGuard::guard == TFastGuard::BelowTwo63;
  switch (op) {
    STREIFEN_FAST_FORMS
  default: return false;
  }
#undef STREIFEN_BINARY_FORM
#undef STREIFEN_PUSHED_FORM
#undef STREIFEN_UNARY_FORM
}

bool IsFirstVariable(const TExprNode& node) { return node.Kind == tkVariable && VariableIndex(node) == 0; }

// The one instruction for a node that applies a function, an integral power or an operation
// with a constant that a double holds directly to the first variable, if there is one.
// refused is set where the constant fails the operation's guard.
std::optional<TFastInstr> FusedWithX(const TExprNode& node, bool& refused) {
  if (node.Kind == tkPower) {
    const TExponent exponent = ClassifyExponent(node.Right->Text);
    if (!IsFirstVariable(*node.Left) || exponent.Op != TCheckedOp::PowInt || exponent.Count > Elementary::SequentialPowerBound)
      return std::nullopt;
    TFastInstr in{TFastOp::PowNX};
    in.Index = static_cast<std::int32_t>(exponent.Count);
    return in;
  }
  if (node.Kind == tkNegate && (node.Left->Kind == tkMul || node.Left->Kind == tkDiv)) {
    // -(x*c), -(x/c) and -(c/x) are x*(-c), x/(-c) and (-c)/x bit for bit, signed zeros
    // included: rounding to nearest is symmetric.
    std::optional<TFastInstr> inner = FusedWithX(*node.Left, refused);
    if (inner) inner->Number = -inner->Number;
    return inner;
  }
  if (node.Kind == tkNegate) {
    if (!IsFirstVariable(*node.Left)) return std::nullopt;
    return TFastInstr{TFastOp::NegX};
  }
  if (const TFunctionRow* function = FindFunction(node.Kind)) {
    if (!IsFirstVariable(*node.Left)) return std::nullopt;
    return TFastInstr{function->FastX};
  }
  const TBinaryRow* row = FindBinary(node.Kind);
  if (!row) return std::nullopt;
  const bool leftX = IsFirstVariable(*node.Left);
  const TExprNode& other = leftX ? *node.Right : *node.Left;
  if ((!leftX && !IsFirstVariable(*node.Right)) || other.Kind != tkNumber) return std::nullopt;
  const TLeaf leaf = LeafOf(other);
  if (leaf.Source != TSource::D) return std::nullopt;
  // X op D tests D here; D op X tests X while it runs (a row that commutes has no guard).
  if (leftX && !ConstantPasses(*row, leaf)) refused = true;
  TFastInstr in{leftX ? row->XWithD : row->DWithX};
  in.Number = leaf.Number;
  return in;
}

// The variant that first pushes A to slot 0, for an operation that does not read A.
std::optional<TFastOp> PushedVariant(TFastOp op) {
#define STREIFEN_BINARY_FORM(...)
#define STREIFEN_UNARY_FORM(...)
#define STREIFEN_PUSHED_FORM(pushed, op)                                                      \
  case TFastOp::op: return TFastOp::pushed;
  switch (op) {
  case TFastOp::LdX: return TFastOp::PushLdX;
  case TFastOp::LdV: return TFastOp::PushLdV;
  case TFastOp::LdD: return TFastOp::PushLdD;
  case TFastOp::LdT: return TFastOp::PushLdT;
    STREIFEN_FAST_FORMS
  default: return std::nullopt;
  }
#undef STREIFEN_BINARY_FORM
#undef STREIFEN_UNARY_FORM
#undef STREIFEN_PUSHED_FORM
}

// Each dispatch costs about as much as a cheap operation: a push to slot 0 followed by an
// operation that does not read A becomes one instruction.
void MergePushes(std::vector<TFastInstr>& program) {
  std::size_t out = 0;
  for (std::size_t i = 0; i < program.size(); ++i) {
    if (program[i].Op == TFastOp::PushS0 && i + 1 < program.size()) {
      if (const std::optional<TFastOp> pushed = PushedVariant(program[i + 1].Op)) {
        program[out] = program[i + 1];
        program[out++].Op = *pushed;
        ++i;
        continue;
      }
    }
    program[out++] = program[i];
  }
  program.resize(out);
}

} // namespace

// A node that applies something directly to the first variable becomes one fused
// instruction. A binary node whose right operand is a leaf computes its left operand into A
// and applies the leaf; one whose left operand is a leaf computes the right one and applies
// the leaf reversed; otherwise the left value is pushed while the right one is computed.
// Operand order changes only where a leaf is involved, and leaves have no faults here.
void TExprProgram::CompileFast(const TExprNode& tree) {
  enum TStage { Start, LeafRight, LeafLeft, PushLeft, CombineSlot, Finish };
  struct TFrame {
    const TExprNode* Node;
    TStage Stage;
  };
  auto emitLeaf = [this](TFastOp op, const TLeaf& leaf) {
    TFastInstr in{op};
    in.Index = leaf.Index;
    in.Number = leaf.Number;
    in.Value = leaf.Value;
    FFast.push_back(in);
  };
  std::vector<TFrame> pending{{&tree, Start}};
  std::size_t slots = 0, maxSlots = 0;
  std::int64_t maxVariable = -1;
  bool refused = false;  // a constant fails its operation's guard: every evaluation would refuse
  while (!pending.empty()) {
    // A copy: the pushes below may move the frames. Its next stage is written back by index.
    const TFrame frame = pending.back();
    const std::size_t at = pending.size() - 1;
    const TExprNode& node = *frame.Node;
    if (IsLeaf(node)) {
      const TLeaf leaf = LeafOf(node);
      if (node.Kind == tkVariable) maxVariable = std::max<std::int64_t>(maxVariable, leaf.Index);
      static constexpr TFastOp Loads[] = {TFastOp::LdX, TFastOp::LdV, TFastOp::LdD, TFastOp::LdT};
      emitLeaf(Loads[static_cast<int>(leaf.Source)], leaf);
      pending.pop_back();
      continue;
    }
    if (frame.Stage == Start) {
      if (const std::optional<TFastInstr> fused = FusedWithX(node, refused)) {
        FFast.push_back(*fused);
        FCheckXRange = FCheckXRange || GuardsBelowTwo63(fused->Op);
        maxVariable = std::max<std::int64_t>(maxVariable, 0);
        pending.pop_back();
        continue;
      }
    }
    const TBinaryRow* binary = FindBinary(node.Kind);
    if (!binary) {
      if (frame.Stage == Start) {
        pending[at].Stage = Finish;
        pending.push_back({node.Left.get(), Start});
        continue;
      }
      if (node.Kind == tkPower) {
        const TExponent exponent = ClassifyExponent(node.Right->Text);
        TFastInstr in{TFastOp::PowReal};
        in.Value = exponent.Value;
        if (exponent.Op == TCheckedOp::PowZero) in.Op = TFastOp::Pow0;
        else if (exponent.Op == TCheckedOp::PowInt && exponent.Count <= Elementary::SequentialPowerBound) {
          in.Op = TFastOp::PowN;
          in.Index = static_cast<std::int32_t>(exponent.Count);
        } else if (exponent.Op == TCheckedOp::PowInt) in.Op = TFastOp::PowBig;
        if (exponent.Op != TCheckedOp::PowOne) FFast.push_back(in);
      } else if (const TFunctionRow* function = FindFunction(node.Kind)) {
        FFast.push_back(TFastInstr{function->Fast});
      } else {
        FFast.push_back(TFastInstr{TFastOp::Neg});
      }
      pending.pop_back();
      continue;
    }
    const TExprNode* left = node.Left.get();
    const TExprNode* right = node.Right.get();
    switch (frame.Stage) {
    case Start:
      if (IsLeaf(*right)) {
        pending[at].Stage = LeafRight;
        pending.push_back({left, Start});
      } else if (IsLeaf(*left)) {
        pending[at].Stage = LeafLeft;
        pending.push_back({right, Start});
      } else {
        pending[at].Stage = PushLeft;
        pending.push_back({left, Start});
      }
      break;
    case LeafRight:
    case LeafLeft: {
      const bool reversed = frame.Stage == LeafLeft;
      const TLeaf leaf = LeafOf(reversed ? *left : *right);
      if (leaf.Source == TSource::X || leaf.Source == TSource::V)
        maxVariable = std::max<std::int64_t>(maxVariable, leaf.Index);
      else if (!reversed && !ConstantPasses(*binary, leaf))
        refused = true;
      emitLeaf(LeafBinaryOp(*binary, leaf.Source, reversed), leaf);
      pending.pop_back();
      break;
    }
    case PushLeft: {
      TFastInstr push{slots == 0 ? TFastOp::PushS0 : TFastOp::PushM};
      push.Index = static_cast<std::int32_t>(slots >= 1 ? slots - 1 : 0);
      FFast.push_back(push);
      maxSlots = std::max(maxSlots, ++slots);
      pending[at].Stage = CombineSlot;
      pending.push_back({right, Start});
      break;
    }
    default: {
      --slots;
      TFastInstr combine{SlotBinaryOp(*binary, slots)};
      combine.Index = static_cast<std::int32_t>(slots >= 1 ? slots - 1 : 0);
      FFast.push_back(combine);
      pending.pop_back();
      break;
    }
    }
  }
  FFast.push_back(TFastInstr{TFastOp::End});
  if (refused) {
    FFast.clear();  // the checked list alone decides
    return;
  }
  MergePushes(FFast);
  FVariableCount = static_cast<std::size_t>(maxVariable + 1);
  FSpillSlots = maxSlots > 1 ? maxSlots - 1 : 0;
  FScratchSize = std::max(FScratchSize, std::max<std::size_t>(FSpillSlots, 1));
}

std::string TExprProgram::MachineCodeListing() const {
  std::string listing;
  if (FMachineCode) TMachineCode::Translate(FFast, &listing);
  return listing;
}
