#include "conversion.h"
// Placeholder until the conversions land.
std::optional<int32_t> TryStrToInt(std::string_view) { return std::nullopt; }
int32_t StrToInt(const std::string& text, int field) { throw EConvertError("'" + text + "' is not a valid integer value", field); }
std::string IntToStr(int64_t value) { return std::to_string(value); }
std::string ErrorBoxText(const std::string& message) { return message; }
