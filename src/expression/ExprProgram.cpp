#include "expression/ExprProgram.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "expression/ElementaryFunctions.h"
#include "expression/NumberLiteral.h"
#include "expression/Tokenizer.h"

namespace {

std::int64_t VariableIndex(const TExprNode& node) {
  std::int64_t index = -1;
  std::from_chars(node.Text.data(), node.Text.data() + node.Text.size(), index);
  return index;
}

// What a power node does with its exponent literal, decided once.
struct TExponent {
  std::int32_t Op = ckPowReal; // ckBadLiteral, ckInvalidExponent or one of the ckPow codes
  long double Value = 0;
  std::int64_t Count = 0;
};

TExponent ClassifyExponent(const std::string& literal) {
  TExponent e;
  if (!LiteralToValue(literal, e.Value)) {
    e.Op = ckBadLiteral;
    return e;
  }
  const long double rounded = Elementary::RoundToIntegral(e.Value);
  if (Elementary::Abs(rounded) >= Elementary::Two63) {
    e.Op = ckInvalidExponent;
    return e;
  }
  e.Count = static_cast<std::int64_t>(rounded);
  if (rounded != e.Value || e.Value < 0) e.Op = ckPowReal;
  else if (e.Count == 0) e.Op = ckPowZero;
  else if (e.Count == 1) e.Op = ckPowOne;
  else e.Op = ckPowInt;
  return e;
}

bool IsBinary(std::int32_t kind) { return kind >= tkPlus && kind <= tkDiv; }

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

TExprProgram::TExprProgram(const TExprNode& tree) {
  // Sized once: a term can be hundreds of thousands of nodes long.
  const std::size_t nodes = NodeCount(tree);
  FChecked.reserve(nodes + 1);
  FFast.reserve(nodes + 1);
  CompileChecked(tree);
  // A literal or an exponent that always faults leaves the checked list alone in charge.
  const bool alwaysFails = std::any_of(FChecked.begin(), FChecked.end(), [](const TCheckedInstr& in) {
    return in.Op == ckBadLiteral || in.Op == ckInvalidExponent;
  });
  if (!alwaysFails) CompileFast(tree);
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
    in.Op = node.Kind;
    if (node.Kind == tkNumber) {
      if (!LiteralToValue(node.Text, in.Value)) {
        in.Op = ckBadLiteral;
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
        if (exponent.Op == ckBadLiteral || exponent.Op == ckInvalidExponent) {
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
      if (exponent.Op == ckBadLiteral || exponent.Op == ckInvalidExponent) continue; // emitted before the base
      in.Op = exponent.Op;
      in.Count = exponent.Count;
      in.Value = exponent.Value;
    } else if (IsBinary(node.Kind)) {
      --depth;
    }
    FChecked.push_back(in);
  }
  FScratchSize = std::max(FScratchSize, maxDepth);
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

TFastOp Shifted(TFastOp base, int by) { return static_cast<TFastOp>(static_cast<int>(base) + by); }

// The binary operation with a leaf operand: forward (A = A op leaf) or reversed (A = leaf op A).
TFastOp LeafBinaryOp(std::int32_t kind, TSource source, bool reversed) {
  static constexpr TFastOp Firsts[] = {TFastOp::AddX, TFastOp::AddV, TFastOp::AddD, TFastOp::AddT};
  const TFastOp first = Firsts[static_cast<int>(source)];
  switch (kind) {
  case tkPlus: return first;
  case tkMul: return Shifted(first, 2);
  case tkMinus: return Shifted(first, reversed ? 4 : 1);
  default: return Shifted(first, reversed ? 5 : 3);
  }
}

// The binary operation whose left operand was pushed to slot (0 in a register, others spilled).
TFastOp SlotBinaryOp(std::int32_t kind, std::size_t slot) {
  const TFastOp first = slot == 0 ? TFastOp::AddS0 : TFastOp::AddM;
  return Shifted(first, kind - tkPlus); // tkPlus, tkMinus, tkMul, tkDiv in this order
}

TFastOp FunctionOp(std::int32_t kind) {
  switch (kind) {
  case tkNegate: return TFastOp::Neg;
  case tkCos: return TFastOp::Cos;
  case tkSin: return TFastOp::Sin;
  case tkTg: return TFastOp::Tg;
  case tkCtg: return TFastOp::Ctg;
  case tkAbs: return TFastOp::Abs;
  case tkSign: return TFastOp::Sign;
  case tkSqrt: return TFastOp::Sqrt;
  case tkLn: return TFastOp::Ln;
  case tkExp: return TFastOp::Exp;
  case tkArcsin: return TFastOp::Arcsin;
  case tkArccos: return TFastOp::Arccos;
  case tkArctg: return TFastOp::Arctg;
  case tkArcctg: return TFastOp::Arcctg;
  case tkSh: return TFastOp::Sh;
  case tkCh: return TFastOp::Ch;
  case tkTh: return TFastOp::Th;
  case tkCth: return TFastOp::Cth;
  default: return TFastOp::Heaviside;
  }
}

bool IsFirstVariable(const TExprNode& node) { return node.Kind == tkVariable && VariableIndex(node) == 0; }

// The one instruction for a node that applies a function, an integral power or an operation
// with a constant that a double holds directly to the first variable, if there is one.
std::optional<TFastInstr> FusedWithX(const TExprNode& node) {
  if (node.Kind == tkPower) {
    const TExponent exponent = ClassifyExponent(node.Right->Text);
    if (!IsFirstVariable(*node.Left) || exponent.Op != ckPowInt || exponent.Count > Elementary::SequentialPowerBound)
      return std::nullopt;
    TFastInstr in{TFastOp::PowNX};
    in.Index = static_cast<std::int32_t>(exponent.Count);
    return in;
  }
  if (node.Kind == tkNegate && (node.Left->Kind == tkMul || node.Left->Kind == tkDiv)) {
    // -(x*c), -(x/c) and -(c/x) are x*(-c), x/(-c) and (-c)/x bit for bit, signed zeros
    // included: rounding to nearest is symmetric.
    std::optional<TFastInstr> inner = FusedWithX(*node.Left);
    if (inner) inner->Number = -inner->Number;
    return inner;
  }
  if (node.Kind == tkNegate || IsFunctionCode(node.Kind)) {
    if (!IsFirstVariable(*node.Left)) return std::nullopt;
    return TFastInstr{Shifted(TFastOp::NegX, static_cast<int>(FunctionOp(node.Kind)) - static_cast<int>(TFastOp::Neg))};
  }
  if (!IsBinary(node.Kind)) return std::nullopt;
  const bool leftX = IsFirstVariable(*node.Left);
  const TExprNode& other = leftX ? *node.Right : *node.Left;
  if ((!leftX && !IsFirstVariable(*node.Right)) || other.Kind != tkNumber) return std::nullopt;
  const TLeaf leaf = LeafOf(other);
  if (leaf.Source != TSource::D) return std::nullopt;
  static constexpr TFastOp XLeft[] = {TFastOp::XAddD, TFastOp::XSubD, TFastOp::XMulD, TFastOp::XDivD};
  static constexpr TFastOp XRight[] = {TFastOp::XAddD, TFastOp::DSubX, TFastOp::XMulD, TFastOp::DDivX};
  TFastInstr in{(leftX ? XLeft : XRight)[node.Kind - tkPlus]};
  in.Number = leaf.Number;
  return in;
}

// The variant that first pushes A to slot 0, for an operation that does not read A.
std::optional<TFastOp> PushedVariant(TFastOp op) {
  static_assert(static_cast<int>(TFastOp::PushLdT) - static_cast<int>(TFastOp::PushLdX) ==
                static_cast<int>(TFastOp::LdT) - static_cast<int>(TFastOp::LdX));
  static_assert(static_cast<int>(TFastOp::PushPowNX) - static_cast<int>(TFastOp::PushNegX) ==
                static_cast<int>(TFastOp::PowNX) - static_cast<int>(TFastOp::NegX));
  static_assert(static_cast<int>(TFastOp::PushDDivX) - static_cast<int>(TFastOp::PushXAddD) ==
                static_cast<int>(TFastOp::DDivX) - static_cast<int>(TFastOp::XAddD));
  const struct {
    TFastOp First, Last, PushedFirst;
  } Ranges[] = {
      {TFastOp::LdX, TFastOp::LdT, TFastOp::PushLdX},
      {TFastOp::NegX, TFastOp::PowNX, TFastOp::PushNegX},
      {TFastOp::XAddD, TFastOp::DDivX, TFastOp::PushXAddD},
  };
  for (const auto& range : Ranges)
    if (op >= range.First && op <= range.Last)
      return Shifted(range.PushedFirst, static_cast<int>(op) - static_cast<int>(range.First));
  return std::nullopt;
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
  while (!pending.empty()) {
    TFrame& frame = pending.back();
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
      if (const std::optional<TFastInstr> fused = FusedWithX(node)) {
        FFast.push_back(*fused);
        FCheckXRange = FCheckXRange || fused->Op == TFastOp::SinX || fused->Op == TFastOp::CosX;
        maxVariable = std::max<std::int64_t>(maxVariable, 0);
        pending.pop_back();
        continue;
      }
    }
    if (!IsBinary(node.Kind)) {
      if (frame.Stage == Start) {
        frame.Stage = Finish;
        pending.push_back({node.Left.get(), Start});
        continue;
      }
      if (node.Kind == tkPower) {
        const TExponent exponent = ClassifyExponent(node.Right->Text);
        TFastInstr in{TFastOp::PowReal};
        in.Value = exponent.Value;
        if (exponent.Op == ckPowZero) in.Op = TFastOp::Pow0;
        else if (exponent.Op == ckPowInt && exponent.Count <= Elementary::SequentialPowerBound) {
          in.Op = TFastOp::PowN;
          in.Index = static_cast<std::int32_t>(exponent.Count);
        } else if (exponent.Op == ckPowInt) in.Op = TFastOp::PowBig;
        if (exponent.Op != ckPowOne) FFast.push_back(in);
      } else {
        FFast.push_back(TFastInstr{FunctionOp(node.Kind)});
      }
      pending.pop_back();
      continue;
    }
    const TExprNode* left = node.Left.get();
    const TExprNode* right = node.Right.get();
    switch (frame.Stage) {
    case Start:
      if (IsLeaf(*right)) {
        frame.Stage = LeafRight;
        pending.push_back({left, Start});
      } else if (IsLeaf(*left)) {
        frame.Stage = LeafLeft;
        pending.push_back({right, Start});
      } else {
        frame.Stage = PushLeft;
        pending.push_back({left, Start});
      }
      break;
    case LeafRight:
    case LeafLeft: {
      const bool reversed = frame.Stage == LeafLeft;
      const TLeaf leaf = LeafOf(reversed ? *left : *right);
      if (leaf.Source == TSource::X || leaf.Source == TSource::V)
        maxVariable = std::max<std::int64_t>(maxVariable, leaf.Index);
      emitLeaf(LeafBinaryOp(node.Kind, leaf.Source, reversed), leaf);
      pending.pop_back();
      break;
    }
    case PushLeft: {
      TFastInstr push{slots == 0 ? TFastOp::PushS0 : TFastOp::PushM};
      push.Index = static_cast<std::int32_t>(slots >= 1 ? slots - 1 : 0);
      FFast.push_back(push);
      maxSlots = std::max(maxSlots, ++slots);
      frame.Stage = CombineSlot;
      pending.push_back({right, Start});
      break;
    }
    default: {
      --slots;
      TFastInstr combine{SlotBinaryOp(node.Kind, slots)};
      combine.Index = static_cast<std::int32_t>(slots >= 1 ? slots - 1 : 0);
      FFast.push_back(combine);
      pending.pop_back();
      break;
    }
    }
  }
  FFast.push_back(TFastInstr{TFastOp::End});
  MergePushes(FFast);
  FVariableCount = static_cast<std::size_t>(maxVariable + 1);
  FSpillSlots = maxSlots > 1 ? maxSlots - 1 : 0;
  FScratchSize = std::max(FScratchSize, std::max<std::size_t>(FSpillSlots, 1));
}
