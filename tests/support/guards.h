#pragma once
// Installed by test_main for every test: a message box, input box, file dialog or modal window
// that no ScriptedPrompts / ScriptedFileDialogs / ModalScript answers fails the test at once
// instead of waiting for a person.

namespace test_support {
void install_guards();
}
