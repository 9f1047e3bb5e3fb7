#pragma once
// The document archive writer and reader as they were before the text was
// streamed into and out of the tree: the reference that the tests compare the
// platform's with (the same bytes, the same texts) and that the benchmarks
// time beside them.

#include <optional>
#include <string>
#include <vector>

#include "platform/Foundation/NSAttributedString.h"
#include "platform/Foundation/NSData.h"
#include "platform/Foundation/NSKeyedUnarchiver.h"

namespace pw::reference {

std::optional<NSData> archivedDataWithRootObject(const NSAttributedString& root);
std::optional<NSData> archivedDataWithRootObject(const NSMutableAttributedString& root);
std::optional<NSData> archivedDataWithRootObject(const NSString& root);

NSUnarchivedAttributedString unarchivedObjectOfClasses(const std::vector<std::string>& classes, const NSData& data);

}  // namespace pw::reference
