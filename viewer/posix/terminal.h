// The terminal the viewer reads its keys from (terminal.cpp), for the key read
// (keys.cpp) and the drop of what follows the last key (paste.cpp).
#pragma once

// The terminal's descriptor, from keys_open on.
int key_terminal();
