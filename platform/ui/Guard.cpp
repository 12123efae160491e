/*
 * Sorts exceptions that escaped a handler by rethrowing them: aborts vanish, others reach the
 * application.
 */
#include "platform/ui/Guard.h"

#include <stdexcept>

#include "platform/ui/Application.h"

namespace ui {

void Abort() {
    throw EAbort();
}

void HandleCurrentException() noexcept {
    try {
        // With no exception being caught, this would end the program.
        throw;
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        Application().HandleException(e);
    } catch (...) {
        Application().HandleException(std::runtime_error("Unknown exception"));
    }
}

}  // namespace ui
