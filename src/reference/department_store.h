#pragma once
// Departments are referred to elsewhere by their path only; renaming one rewrites its path and
// every path below it in the tables that store department paths.

#include <QString>

// Renames the department row and, when `rewrite_paths`, replaces old_path and every path below
// it (old_path + "\") by new_path in every stored department path, all or nothing. False with
// the database's text in *error.
bool rename_department(int department_id, const QString& new_name, bool rewrite_paths,
                       const QString& old_path, const QString& new_path, QString* error);

// The department path is used by an employee or an asset (the exact path).
bool department_path_in_use(const QString& path, bool* failed);
