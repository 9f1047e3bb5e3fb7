#include "platform/Foundation/Console.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace pw {
namespace {

ConsoleSink& sink() {
  static ConsoleSink s;
  return s;
}

// Lines may come from any thread; each reaches the sink whole. Recursive,
// so a sink may itself print.
std::recursive_mutex& consoleMutex() {
  static std::recursive_mutex m;
  return m;
}

void emit(std::string_view line) {
  std::lock_guard lock(consoleMutex());
  if (const ConsoleSink& s = sink()) {
    s(line);
  } else {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

}  // namespace

ConsoleSink setConsoleSink(ConsoleSink newSink) {
  std::lock_guard lock(consoleMutex());
  ConsoleSink old = std::move(sink());
  sink() = std::move(newSink);
  return old;
}

void consoleWrite(std::string_view text) {
  std::lock_guard lock(consoleMutex());
  std::size_t start = 0;
  for (;;) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      emit(text.substr(start));
      return;
    }
    emit(text.substr(start, nl - start));
    start = nl + 1;
  }
}

ConsoleCapture::ConsoleCapture() : lines_(std::make_shared<std::vector<std::string>>()) {
  previous_ = setConsoleSink([lines = lines_](std::string_view line) { lines->emplace_back(line); });
}

ConsoleCapture::~ConsoleCapture() { setConsoleSink(std::move(previous_)); }

std::string ConsoleCapture::text() const {
  std::string out;
  for (std::size_t i = 0; i < lines_->size(); ++i) {
    if (i) out += '\n';
    out += (*lines_)[i];
  }
  return out;
}

// Shortest digits that read back as the same value, laid out the way the
// platform language prints a Double or Float: plain decimal with at least
// one digit after the point for 1e-4 <= |x| <= the largest exactly
// representable integer range (2^53, 2^24 for Float), exponential otherwise.
template <class F>
std::string describeFloating(F value, double exactLimit) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";

  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));  // "-4.64e+02"
  std::string out;
  if (sci.front() == '-') {
    out += '-';
    sci.remove_prefix(1);
  }
  const std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e))
    if (c != '.') digits += c;
  const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());

  const double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude < 1e-4 || magnitude > exactLimit) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out += digits.substr(1);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + exp;
  }
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    return out + digits;
  }
  const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= intDigits) {
    out += digits;
    out.append(intDigits - digits.size(), '0');
    return out + ".0";
  }
  out += digits.substr(0, intDigits);
  out += '.';
  return out + digits.substr(intDigits);
}

std::string describeDouble(double value) { return describeFloating(value, 9007199254740992.0); }
std::string describeFloat(float value) { return describeFloating(value, 16777216.0); }

// The platform language's debug form of a string: in double quotes, with
// \" \\ \n \r \t \0 and other control characters as \u{…}.
std::string quoteString(std::string_view utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char esc[16];
          std::snprintf(esc, sizeof esc, "\\u{%x}", c);
          out += esc;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace pw
