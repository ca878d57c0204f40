// Bulk writing: while on, commits and file replacements of this process skip waiting for the
// disk (fsync). Only for filling a folder that is thrown away when the run is interrupted (the
// demo commune); every table stays consistent, only durability against a power cut is given up.
#pragma once

namespace lirma::storage {

// Turning it off syncs the whole file system once.
void setBulkWriting(bool on);
bool bulkWriting();

} // namespace lirma::storage
