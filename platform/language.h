#pragma once

// Qt's own texts (file, print and message dialogs, calendars, context menus) in Chinese, and the Chinese
// locale for month and day names. Our own date and number texts keep their fixed formats.
// Returns false when Qt's translations are not installed; the program then runs with Qt's English texts.
bool InstallChineseLanguage();
