/*
 * Interprets a parameterized terminal string in a single pass, appending the result to the
 * caller's string. Run copies plain characters, drops padding and hands each % sequence to
 * Operation, which deals with constants, variables and conditionals itself and passes the rest to
 * Binary, then to Format. They share the cursor at_, which stands just past the last character
 * consumed, and a small stack of ints. Each expansion uses a new Machine, so no variable or %i
 * carries over to the next.
 */
#include "console/terminal/terminfo/terminfo_parameters.h"

#include <algorithm>
#include <cstdio>

namespace con {

namespace {

class Machine {
 public:
  Machine(std::string_view program, std::initializer_list<int> parameters, std::string& out)
      : program_(program), out_(out) {
    int i = 0;
    // Parameters past the ninth are dropped, and those not given stay 0.
    for (int value : parameters)
      if (i < 9) parameters_[i++] = value;
  }

  // `expand` false: only the padding is dropped.
  void Run(bool expand = true) {
    while (at_ < program_.size()) {
      char c = program_[at_++];
      if (c == '$' && Padding()) continue;
      if (c != '%' || !expand) {
        out_ += c;
        continue;
      }
      // A lone % at the very end expands to nothing.
      if (at_ >= program_.size()) return;
      Operation(program_[at_++]);
    }
  }

 private:
  static constexpr int StackSize = 16;
  static constexpr int MaxWidth = 64;

  void Push(int value) {
    // A push onto a full stack is dropped, leaving the 16 older values in place.
    if (depth_ < StackSize) stack_[depth_++] = value;
  }
  int Pop() { return depth_ > 0 ? stack_[--depth_] : 0; }

  // "$<n>", "$<n.n*/>": skipped whole; anything else is a plain '$'.
  bool Padding() {
    if (at_ >= program_.size() || program_[at_] != '<') return false;
    size_t end = at_ + 1;
    bool digit = false;
    while (end < program_.size()) {
      char c = program_[end];
      if (c >= '0' && c <= '9') {
        digit = true;
      } else if (c != '.' && c != '*' && c != '/') {
        break;
      }
      ++end;
    }
    // At least one digit and the closing '>' are required. On failure at_ has not moved, so Run
    // prints the '$' and reads what follows as ordinary text.
    if (!digit || end >= program_.size() || program_[end] != '>') return false;
    at_ = end + 1;
    return true;
  }

  void Operation(char op) {
    switch (op) {
      case '%': out_ += '%'; return;
      case 'p':
        // A character that is not 1 to 9 is left unconsumed, so "%pz" pushes nothing and prints z.
        if (at_ < program_.size() && program_[at_] >= '1' && program_[at_] <= '9')
          Push(parameters_[program_[at_++] - '1']);
        return;
      case 'P': Variable() = Pop(); return;
      case 'g': Push(Variable()); return;
      case '\'':  // %'c'
        if (at_ < program_.size()) Push(static_cast<unsigned char>(program_[at_++]));
        if (at_ < program_.size() && program_[at_] == '\'') ++at_;
        return;
      case '{': {  // %{n}
        // Unsigned, so that a long run of digits wraps instead of overflowing: %{4294967295}
        // pushes -1.
        unsigned value = 0;
        bool negative = at_ < program_.size() && program_[at_] == '-';
        if (negative) ++at_;
        while (at_ < program_.size() && program_[at_] >= '0' && program_[at_] <= '9')
          value = value * 10 + static_cast<unsigned>(program_[at_++] - '0');
        if (at_ < program_.size() && program_[at_] == '}') ++at_;
        Push(Wrapped(negative ? 0u - value : value));
        return;
      }
      case 'l': Pop(), Push(0); return;  // no string parameters here
      case 'i':                          // once, however often the string says it
        // This changes the stored parameters, so a %p1 that ran before %i has pushed the old
        // value.
        if (!incremented_) ++parameters_[0], ++parameters_[1];
        incremented_ = true;
        return;
      case 'c': {
        // A 0 goes out as 0200: a NUL would be taken for padding and lost
        // on the line, and the byte after it read as the coordinate.
        char byte = static_cast<char>(Pop());
        out_ += byte == 0 ? '\200' : byte;
        return;
      }
      case '?':
      case ';': return;
      case 't':
        // With "%?%p1%tA%eB%;", a 0 jumps just past %e and prints B. Any other value prints A, and
        // the %e then met skips past %;. A chain of else-ifs works the same way, each %t testing
        // the condition after the previous %e.
        if (Pop() == 0) Skip(true);
        return;
      case 'e': Skip(false); return;
      case '!': Push(!Pop()); return;
      case '~': Push(~Pop()); return;
      default: break;
    }
    // Binary goes first and claims '+' and '-', so a format with one of these as its first flag
    // needs the colon, as in "%:-5d".
    if (Binary(op)) return;
    Format();
  }

  // The machine's numbers wrap around as 32-bit two's complement ones do:
  // no constant or operation of a hostile string overflows.
  static int Wrapped(unsigned value) { return static_cast<int>(value); }

  // The common case, without printf.
  void Decimal(int value) {
    // Negating as unsigned lets the smallest int give 2147483648, which has no positive int.
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    char digits[12];
    int n = 0;
    // The digits come out last first and are written in reverse below; the loop runs at least
    // once, so 0 prints "0".
    do {
      digits[n++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) out_ += '-';
    while (n > 0) out_ += digits[--n];
  }

  bool Binary(char op) {
    const char* operators = "+-*/m&|^=<>AO";
    bool known = false;
    // The operator is recognized before anything is popped, because otherwise Format would find
    // its number gone.
    for (const char* o = operators; *o != '\0'; ++o) known = known || *o == op;
    if (!known) return false;
    // The top of the stack is the right operand: "%p1%p2%-" with 9 and 4 gives 5.
    int b = Pop(), a = Pop();
    unsigned ua = static_cast<unsigned>(a), ub = static_cast<unsigned>(b);
    switch (op) {
      case '+': Push(Wrapped(ua + ub)); break;
      case '-': Push(Wrapped(ua - ub)); break;
      case '*': Push(Wrapped(ua * ub)); break;
      // Dividing by -1 is negating (the smallest number stays itself).
      case '/': Push(b == 0 ? 0 : b == -1 ? Wrapped(0u - ua) : a / b); break;
      // A remainder by -1 is 0 in any case, but computing it for the smallest int would overflow.
      case 'm': Push(b == 0 || b == -1 ? 0 : a % b); break;
      case '&': Push(a & b); break;
      case '|': Push(a | b); break;
      case '^': Push(a ^ b); break;
      case '=': Push(a == b); break;
      case '<': Push(a < b); break;
      case '>': Push(a > b); break;
      case 'A': Push(a && b); break;
      case 'O': Push(a || b); break;
    }
    return true;
  }

  int& Variable() {
    // Stands in for a name that is not a letter: it is set to 0 each time it is handed out, so %g
    // reads 0 and what %P stores is lost.
    static int none;
    if (at_ >= program_.size()) return none = 0;
    char name = program_[at_++];
    if (name >= 'a' && name <= 'z') return variables_[name - 'a'];
    if (name >= 'A' && name <= 'Z') return variables_[26 + name - 'A'];
    return none = 0;
  }

  // After a false %t: to the matching %e (its else part) or %;. After a
  // then part's %e: to the matching %;. Nested conditionals are skipped whole.
  void Skip(bool to_else) {
    int nesting = 0;
    while (at_ < program_.size()) {
      // Characters after a % are taken in pairs, so the second % of "%%;" does not join the ';' to
      // end the conditional.
      if (program_[at_++] != '%' || at_ >= program_.size()) continue;
      char op = program_[at_++];
      if (op == '?') {
        ++nesting;
      } else if (op == ';') {
        // The count is tested before it is lowered: a ';' at depth 0 is the one sought, while a
        // deeper one closes a nested conditional.
        if (nesting-- == 0) return;
      } else if (op == 'e' && to_else && nesting == 0) {
        return;
      }
    }
  }

  // %[[:]flags][width[.precision]][doxXs], the number popped.
  void Format() {
    // Operation has already consumed the first character, so scanning steps back to it. at_ moves
    // on only once a conversion is found: "%5z" pops nothing, and Run goes on to print z.
    size_t i = at_ - 1;
    if (program_[i] == ':') ++i;
    // The longest format is %, four flags, two digits of width, a point with two digits, the
    // conversion and the NUL: 12 characters.
    char printf_format[24] = "%";
    size_t length = 1;
    for (; i < program_.size() && length < 5; ++i) {
      char c = program_[i];
      if (c != '-' && c != '+' && c != '#' && c != ' ' && c != '0') break;
      printf_format[length++] = c;
    }
    // Width and precision, each at most MaxWidth: no string makes a huge number.
    auto number = [&]() {
      int value = 0;
      for (; i < program_.size() && program_[i] >= '0' && program_[i] <= '9'; ++i)
        value = std::min(value * 10 + (program_[i] - '0'), MaxWidth);
      return value;
    };
    int width = number(), precision = -1;
    if (i < program_.size() && program_[i] == '.') {
      ++i;
      precision = number();
    }
    if (i >= program_.size()) return;
    // Parameters are numbers only, so %s prints as %d does.
    char conversion = program_[i] == 's' ? 'd' : program_[i];
    if (conversion != 'd' && conversion != 'o' && conversion != 'x' && conversion != 'X') return;
    at_ = i + 1;
    if (length == 1 && width == 0 && precision < 0 && conversion == 'd') return Decimal(Pop());
    if (width > 0)
      length += static_cast<size_t>(std::snprintf(printf_format + length, sizeof printf_format - length, "%d", width));
    if (precision >= 0)
      length +=
          static_cast<size_t>(std::snprintf(printf_format + length, sizeof printf_format - length, ".%d", precision));
    printf_format[length++] = conversion;
    printf_format[length] = '\0';
    // Width and precision stop at 64, so the longest text is 64 digits with a sign or 0x, well
    // within the 128 bytes.
    char text[2 * MaxWidth];
    int value = Pop();  // %o, %x and %X take it unsigned
    int n = conversion == 'd' ? std::snprintf(text, sizeof text, printf_format, value)
                              : std::snprintf(text, sizeof text, printf_format, static_cast<unsigned>(value));
    if (n > 0) out_.append(text, std::min(static_cast<size_t>(n), sizeof text - 1));
  }

  std::string_view program_;
  std::string& out_;
  size_t at_ = 0;
  int parameters_[9] = {};
  bool incremented_ = false;
  int stack_[StackSize] = {};
  int depth_ = 0;
  // Slots 0 to 25 hold a to z and 26 to 51 hold A to Z; one that was never set reads 0.
  int variables_[52] = {};
};

}  // namespace

void ExpandParameters(std::string_view program, std::initializer_list<int> parameters, std::string& out) {
  Machine(program, parameters, out).Run();
}

std::string Unpadded(std::string_view string) {
  std::string out;
  // Without expansion a % is copied like any other character, so no operation runs and the
  // parameters are not needed.
  Machine(string, {}, out).Run(false);
  return out;
}

}  // namespace con
