#pragma once
// Text as the platform keeps it: UTF-16 code units. Every length, index and
// range in the platform layer counts UTF-16 units. UTF-8 appears only at the
// edges (files, console, command line), through the two conversions below.

#include <cstdint>
#include <string>
#include <string_view>

using NSString = std::u16string;
using NSInteger = std::int64_t;
using NSUInteger = std::uint64_t;

namespace pw {

// UTF-8 -> UTF-16. Ill-formed sequences become U+FFFD.
NSString fromUTF8(std::string_view utf8);
// UTF-16 -> UTF-8. Unpaired surrogates become U+FFFD.
std::string toUTF8(std::u16string_view text);

}  // namespace pw
