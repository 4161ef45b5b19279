// An edit from start to end: the font read (or a new one begun), the terminal
// taken, a kept edit offered, then key after key until the user quits.
#pragma once

// The exit status: 0, or 1 after a message. `folder_and_name` (FOLDER/NAME, or
// nullptr) names a new font.
int edit_font(const char* font_name, const char* folder_and_name);
