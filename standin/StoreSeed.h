#pragma once

#include "standin/Sqlite.h"

namespace standin {

// Fill a new, empty database.
void seedDemoCatalogue(Database& db);
void seedPartner(Database& db);

} // namespace standin
