/*
 * Defines the composition procedure classes and pairs two component lists by name, one to one.
 */
#include "procedures/composition.h"

#include "hlxexp/type.h"

BRINDLE_COMPOSITION_PROCEDURES(BRINDLE_PROCEDURE_DEFINITIONS)

namespace brindle::proc::composition {

bool ComponentTypeOrder(const std::vector<std::string>& model, const std::vector<std::string>& chemistry,
                        std::vector<int>& order, std::string& missing) {
  order.assign(model.size(), -1);
  std::vector<bool> used(chemistry.size(), false);
  for (std::size_t i = 0; i < model.size(); ++i) {
    // A chemistry entry is taken only once: model {A, A} against {a, B} fails with missing "A".
    for (std::size_t j = 0; j < chemistry.size() && order[i] < 0; ++j)
      if (!used[j] && hlx_stricmp(model[i].c_str(), chemistry[j].c_str()) == 0) {
        order[i] = static_cast<int>(j);
        used[j] = true;
      }
    if (order[i] < 0) {
      missing = model[i];
      return false;
    }
  }
  // Leftover chemistry names also fail, although order is completely filled by then.
  for (std::size_t j = 0; j < chemistry.size(); ++j)
    if (!used[j]) {
      missing = chemistry[j];
      return false;
    }
  missing.clear();
  return true;
}

}  // namespace brindle::proc::composition
