#pragma once

#include <string>
#include <string_view>

/// A text with "***" in the place of every password that a URL in it bears, as in "http://user:password@host".
///
/// @param text  any text; URLs in it end at a blank, a quotation mark or an angle bracket
std::string HSVNWithHiddenPasswords(std::string_view text);
