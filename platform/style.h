#pragma once

// The program's look: Qt's Fusion style made as compact as the windows' design sizes expect, which were
// drawn for a smaller system font. Buttons take the width of their caption instead of at least 80 pixels,
// layouts use tighter margins and spacing, a group box's title stands a little in from its left edge, and a
// text box is never narrower than a short code.
void InstallShopStyle();
