/*
 * Turns one step of command text into a member name, a call kind and Variant arguments, then runs
 * it through CallByName. Whichever of the opening bracket and the equals sign comes first decides
 * the form. Values are typed by their look, and text that fits no other type stays text. A
 * malformed step gives an empty optional, while a failed call raises.
 */
#include "AutomationStep.h"

#include <cctype>
#include <charconv>
#include <limits>

#include "CallByName.h"
#include "Strings.h"

namespace com {

namespace {

bool IsInteger(const std::string& t) {
  size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  if (i >= t.size()) return false;
  for (; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

Variant IntegerValue(const std::string& t) {
  // from_chars accepts a minus sign but no plus, so a plus is skipped. IsInteger has already ruled
  // out empty text.
  const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
  long long v = 0;
  auto [ptr, ec] = std::from_chars(begin, t.data() + t.size(), v);
  if (ec != std::errc()) return Variant::String(t);  // too long for any integer: keep the text
  // The narrowest type that fits is chosen: 32767 is an Int16, 40000 a Long and 3000000000 a
  // Double.
  if (v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max())
    return Variant::Int16(static_cast<int16_t>(v));
  if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
    return Variant::Long(static_cast<int32_t>(v));
  return Variant::Double(static_cast<double>(v));
}

// Splits at commas outside double quotes.
std::vector<std::string> SplitArguments(const std::string& text) {
  // Starting with one part makes "a,,b" three parts, the middle one empty. Quotes stay in the
  // parts so that ParseAutomationValue can still tell quoted text.
  std::vector<std::string> parts(1);
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      parts.emplace_back();
      continue;
    }
    parts.back() += c;
  }
  return parts;
}

bool IsName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

}  // namespace

Variant ParseAutomationValue(const std::string& text) {
  std::string t = rt::Trim(text);
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return Variant::String(t.substr(1, t.size() - 2));
  if (rt::EqualsNoCase(t, "True")) return Variant::Boolean(true);
  if (rt::EqualsNoCase(t, "False")) return Variant::Boolean(false);
  if (IsInteger(t)) return IntegerValue(t);
  // Plain text goes back untrimmed, so its outer blanks are kept.
  return Variant::String(text);
}

std::optional<AutomationStep> ParseAutomationStep(const std::string& text) {
  AutomationStep step;
  size_t bracket = text.find('(');
  size_t equals = text.find('=');
  // "A=f(x)" is a let of the text "f(x)", while "F(a=b)" is a method call.
  if (bracket != std::string::npos && (equals == std::string::npos || bracket < equals)) {
    if (text.back() != ')') return std::nullopt;
    step.name = text.substr(0, bracket);
    step.kinds = kMethod;
    std::string inside = text.substr(bracket + 1, text.size() - bracket - 2);
    // Empty brackets mean no arguments at all, whereas "F(,)" passes two missing ones.
    if (!rt::Trim(inside).empty())
      for (const auto& a : SplitArguments(inside))
        step.args.push_back(rt::Trim(a).empty() ? Variant::Missing() : ParseAutomationValue(a));
  } else if (equals != std::string::npos) {
    step.name = text.substr(0, equals);
    step.kinds = kPropertyLet;
    step.args.push_back(ParseAutomationValue(text.substr(equals + 1)));
  } else {
    step.name = text;
    // A bare name does not show whether it is a method or a property, so both kinds are asked for.
    step.kinds = kMethod | kPropertyGet;
  }
  step.name = rt::Trim(step.name);
  if (!IsName(step.name)) return std::nullopt;
  return step;
}

Variant RunAutomationStep(IDispatch& object, AutomationStep& step) {
  return CallByName(object, step.name, step.kinds, step.args);
}

}  // namespace com
