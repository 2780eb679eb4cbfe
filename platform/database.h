#pragma once

// The database layer whole: SQLite's failures as messages (dberror), the file's lock and checks (dbfile), the
// connection with its transactions (connection) and the data set with its pages (dataset). A caller that needs
// one part only includes that part.
#include "platform/connection.h"
#include "platform/dataset.h"
#include "platform/dberror.h"
#include "platform/dbfile.h"
