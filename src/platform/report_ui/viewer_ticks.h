#pragma once
// The tick column of a list shown in the display viewer: an integer field "tag" holding a
// built-in picture index (kPictureTicked -3, kPictureUnticked -4), a first column "CheckBox"
// titled "选择" whose content cell shows that picture, and a "SelectAll" box in its title cell.
// The list's event handlers call these; ticks live in the records only.

#include <QString>

namespace report {

class Report;
class DisplayViewer;

inline constexpr const char* kTickField = "tag";
inline constexpr const char* kTickColumn = "CheckBox";
inline constexpr const char* kSelectAllBox = "SelectAll";

// Adds the field (replacing a "tag" field the template has, so no stored value survives) and
// the column in first place, 0.7 cm wide, with its two picture boxes. Needs a detail grid
// (one is made when the template has none).
void add_tick_column(Report& report);

// Before-post rule: a record whose tick is 0 (no value) becomes unticked.
void tick_before_post(Report& report);

// Click on a content cell: in the tick column flips the row between ticked and unticked (any
// other value is left alone) and redraws. True when it changed a tick.
bool toggle_tick(Report& report, DisplayViewer* viewer, int row, const QString& column);

// Click on a control: the "SelectAll" box flips its own picture and sets every record to it.
// True when the control was that box.
bool select_all_clicked(Report& report, DisplayViewer* viewer, const QString& control);

// Ctrl+A / Ctrl+U: every record ticked, or written 0 (which the post rule makes unticked); the
// current record stays where it was and the "SelectAll" box keeps its picture.
void set_all_ticks(Report& report, DisplayViewer* viewer, bool ticked);

// The picture the "SelectAll" box shows; 0 when there is none.
int select_all_picture(const Report& report);

}  // namespace report
