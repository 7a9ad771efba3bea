#pragma once

#include <memory>
#include <string>
#include <vector>

class Service;

// Owns the platform services and finds them by type.
class ServicesController {
public:
    static ServicesController* getInstance();
    // Drops the services (tests start each case from none).
    static void destroyInstance();

    // Creates the cloud-save service over the private database of the given
    // container, kept under the writable directory.
    void createServices(const std::string& container);
    void addService(std::unique_ptr<Service> service);
    // The first service of the type, or null.
    Service* getService(int type) const;

private:
    ServicesController() = default;
    std::vector<std::unique_ptr<Service>> services_;
};
