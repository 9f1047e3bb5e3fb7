#pragma once
// The Cocoa errors the file calls report, built from an errno value the way
// the platform lays them out (keys and their order, the POSIX error beneath).
// Internal to the Foundation stand-in.

#include <string>

#include "platform/Foundation/NSError.h"
#include "platform/Foundation/NSURL.h"

namespace pw::fileerrors {

// Stores e in *out when out is not null; returns false for `return fail(...)`.
bool fail(NSError* out, NSError e);

std::shared_ptr<const NSError> posix(int err);

// Reading `url` failed with errno `err` (260 missing, 257 permission, 256 else).
NSError readError(int err, const NSURL& url);
// Writing `url` failed with errno `err` (4 folder missing, 513 permission, ...).
NSError writeError(int err, const NSURL& url);
// Listing the folder `url` failed.
NSError folderReadError(int err, const NSURL& url);
// move/copy from `source` to `destination` failed (variant "Move"/"Copy").
NSError transferError(int err, const NSURL& source, const NSURL& destination, const char* variant);
// Removing `url` failed.
NSError removeError(int err, const NSURL& url);
// The bytes of `url` are not text in the encoding asked for (261), or in no
// encoding that can be detected (264, encoding 0).
NSError encodingError(const NSURL& url, NSInteger code, NSInteger encoding);

}  // namespace pw::fileerrors
