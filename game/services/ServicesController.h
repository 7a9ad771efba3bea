#pragma once

#include <vector>

class Service;

// Owns the platform services, finds them by type and polls them every half
// second on the main thread.
class ServicesController {
public:
    static constexpr float kPollInterval = 0.5f;

    static ServicesController* getInstance();
    // Shuts the services down and drops them (tests start each case from
    // none).
    static void destroyInstance();

    // The CloudKit container the build names.
    static const char* cloudContainer();
    // Creates the achievements service, then the cloud-save service over the
    // container the build names, registering each that initialises.
    void createServices();
    // Registers a service that initialised; the controller owns it.
    void addService(Service* service);
    // The first registered service of the type, or null.
    Service* getService(int type);
    // The poll: each available service that is not suspended updates.
    void update(float dt);

private:
    ServicesController();
    ~ServicesController();
    std::vector<Service*> services_;
};
