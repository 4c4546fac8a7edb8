#pragma once
// The generated organisation as a fiscal-year creation needs it: one
// removable category beside the eight system ones, an entitlement for every
// employee and category, and a main and backup approver for every employee.
// Kept in the benchmark data folder and reused by later runs.
#include "OrganisationGenerator.h"
#include "fiscal/CreationOrder.h"

namespace bench {

QString PreparedForCreation(const GeneratedDatabase& data);

// The creation order that keeps everything, as the wizard builds it.
fiscal::CreationOrder KeepEverything(dao::Database db, const GeneratedOrganisation& g);

}  // namespace bench
