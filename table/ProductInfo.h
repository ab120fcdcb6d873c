#pragma once

// The product's name as the user sees it, and its version.
inline constexpr const char* ProductName = "ラモンティカ";
inline constexpr const char* ProductVersion = CORVELLA_VERSION_TEXT;
