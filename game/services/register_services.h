/*
 * Declares the one call that registers the service components by name.
 */
#pragma once
namespace lc {
void RegisterServicesComponents();
}
