#pragma once
// What a print command hands to the report manager, and what the shipped template draws from
// it, page by page, as the viewer would.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "platform/report/page_source.h"
#include "reporting/print_request.h"

namespace movements_test {

// The request as the report manager sees it when `print` opens it (the manager is closed).
PrintRequest captured_request(const std::function<void()>& print);

// The texts the shipped template of the request's code draws, in drawing order.
std::vector<report::DrawnText> drawn_texts(const PrintRequest& request, report::PrintNotes* notes);

// Every value shows whole somewhere on the pages; nothing is clipped or marked.
void expect_printed_whole(const PrintRequest& request, const QStringList& values);

// The drawn texts equal to one of `values`, in the order they come out on the pages.
QStringList printed_order(const PrintRequest& request, const QStringList& values);

// The values with each run of equal neighbours taken as one: a grouped print gives every value
// once.
QStringList runs_of(const QStringList& values);

}  // namespace movements_test
