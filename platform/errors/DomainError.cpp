/*
 * Rethrows a captured exception to read its text, with a fixed text for null or foreign
 * exceptions.
 */
#include "platform/errors/DomainError.h"

namespace quillory {

std::string describe(const std::exception_ptr& error) {
  if (!error) return "Unknown error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

}  // namespace quillory
