#pragma once

// Qt's own texts (file, print and message dialogs, calendars, context menus) in Chinese, and the Chinese
// locale for month and day names. Our own date and number texts keep their fixed formats.

// Before the application object exists: Qt's own dialogs (the file dialog's dates among them) format times
// with the locale the process was started in, which Qt reads once, so it is read now with Chinese times.
// Nothing outside the program changes.
void PrepareChineseLocale();

// Returns false when Qt's translations are not installed; the program then runs with Qt's English texts.
bool InstallChineseLanguage();
