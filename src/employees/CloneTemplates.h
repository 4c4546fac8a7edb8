#pragma once
// The employees offered as templates for a new one: those of the user's own
// group, else department, else organisation, else the whole displayed
// year, deactivated ones included.
#include "db/Dao.h"
#include "employees/EmployeeRecord.h"

#include <QString>
#include <optional>
#include <vector>

namespace employees {

struct TemplateScope {
    qint16 fiscalYear = 0;
    qint16 organization = 0;  // the user's own units; 0 = none
    qint32 department = 0;
    qint32 group = 0;
    bool english = true;
};

struct TemplateEntry {
    QString text;
    qint32 id = 0;
};

// "Family, First"; with a location, its name cut to 20 characters and
// padded to 20, then " / " and the name, so the separators line up in a
// fixed-pitch list.
QString TemplateLine(const QString& family, const QString& first, const std::optional<QString>& location = {});

// The templates in the list's order. Throws DaoError when they cannot be
// read.
std::vector<TemplateEntry> ReadTemplates(dao::Database db, const TemplateScope& scope);

// The template's whole row, read as it stands now (deactivated or not).
// A row deleted since the list was read throws DaoError 3021.
EmployeeRecord ReadTemplateRecord(dao::Database db, qint32 templateId);
QString TemplateRecordStatement();

} // namespace employees
