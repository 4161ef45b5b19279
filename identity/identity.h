// Who the programs are: the version and the makers' web address, both set by
// the build, so that the greeting, the generated header and glyphpad agree.
#pragma once

constexpr char kVersion[] = PROJECT_VERSION_TEXT;
constexpr char kWebAddress[] = FONTFILE_WEB_ADDRESS;
