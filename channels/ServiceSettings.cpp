/*
 * Holds the run's service settings in one shared object, filled from a JSON file and then from the
 * environment. LoadFile() changes all of its fields or none, and ApplyEnvironment() overrides two
 * of them, so it must be called last.
 */
#include "channels/ServiceSettings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

ServiceSettings& ServiceSettings::Current() {
    static ServiceSettings s;
    return s;
}

bool ServiceSettings::LoadFile(const std::string& path, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << f.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    // Values go into a copy that starts from the current settings: absent keys keep their value,
    // and an error halfway through leaves the object untouched.
    ServiceSettings s = *this;
    for (auto& [key, v] : j.items()) {
        if (key == "checkUpdateUrl" || key == "signSecret") {
            if (!v.is_string()) {
                error = path + ": \"" + key + "\" must be a string";
                return false;
            }
            (key == "checkUpdateUrl" ? s.checkUpdateUrl : s.signSecret) = v.get<std::string>();
        } else if (key == "connectTimeoutMs" || key == "totalTimeoutMs" || key == "maxBodyBytes") {
            // The type is tested before the value is read. The ceiling of 600,000,000 applies to
            // all three numbers and keeps them within a 32-bit long.
            if (!v.is_number_integer() || v.get<long long>() <= 0 || v.get<long long>() > 600000 * 1000LL) {
                error = path + ": \"" + key + "\" must be a whole number above 0";
                return false;
            }
            const long long n = v.get<long long>();
            if (key == "connectTimeoutMs") s.connectTimeoutMs = long(n);
            else if (key == "totalTimeoutMs") s.totalTimeoutMs = long(n);
            else s.maxBodyBytes = size_t(n);
        } else {
            // Unknown keys are errors, so a misspelt name is reported instead of silently leaving
            // a default in force.
            error = path + ": unknown field \"" + key + "\"";
            return false;
        }
    }
    *this = s;
    return true;
}

void ServiceSettings::ApplyEnvironment() {
    // A variable that is set but empty counts as unset and cannot clear a value from the file.
    if (const char* v = std::getenv("TARVO_VERSION_CHECK_URL"); v && *v) checkUpdateUrl = v;
    if (const char* v = std::getenv("TARVO_VERSION_CHECK_SECRET"); v && *v) signSecret = v;
}
