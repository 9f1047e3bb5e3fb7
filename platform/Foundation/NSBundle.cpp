/*
 * Looks the resources folder up on each call; an empty environment value counts as unset.
 */
#include "platform/Foundation/NSBundle.h"

#include <cstdlib>

const NSBundle& NSBundle::mainBundle() {
  static const NSBundle bundle;
  return bundle;
}

std::string NSBundle::resourcePath() const {
  if (const char* env = std::getenv("PENWICK_RESOURCES"); env && *env) return env;
  return PENWICK_RESOURCE_DIR;
}
