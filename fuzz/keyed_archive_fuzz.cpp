// Feeds arbitrary bytes to the document reader. Whatever it accepts must
// archive and read back to the same attributed text.
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "platform/Foundation/NSKeyedArchiver.h"
#include "platform/Foundation/NSKeyedUnarchiver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& classes = pw::attributedStringArchiveClasses();
    const auto result = NSKeyedUnarchiver::unarchivedObjectOfClasses(classes, NSData(data, size));
    if (const auto* text = std::get_if<NSAttributedString>(&result)) {
        const auto again = NSKeyedUnarchiver::unarchivedObjectOfClasses(
            classes, *NSKeyedArchiver::archivedDataWithRootObject(*text, false));
        const auto* back = std::get_if<NSAttributedString>(&again);
        if (!back || !(*back == *text)) std::abort();
    }
    return 0;
}
