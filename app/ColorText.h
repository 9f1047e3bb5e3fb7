#pragma once
// Colour text: "#" and six hexadecimal digits for red, green and blue
// ("#0078E5"). The colour tables and colour literals of the app hold their
// colours in this form; fromHexText turns one into a colour for the views.

#include "platform/Foundation/NSString.h"
#include "platform/UIKit/UIColor.h"

// The opaque colour of a colour text (UIColor.fromHexText). Blanks and line
// breaks around the text and the case of the digits do not matter; the "#" is
// optional. The number is read like the hexadecimal scanner reads one (an
// optional "0x", then as many digits as follow), and its lowest 24 bits give
// red, green and blue. A text without a readable number gives black.
UIColor fromHexText(const NSString& text);
