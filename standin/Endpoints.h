#pragma once

#include "standin/Service.h"

namespace standin {

// What the endpoints answer from; it outlives the server.
struct EndpointDeps {
    Store& store;
    MediaStore& media;
    ControlState& control;
    const ServiceConfig& config;
};

// The /api/ endpoints by area, and the pictures and documents.
void installSessionEndpoints(Service& service, const EndpointDeps& d);
void installCatalogueEndpoints(Service& service, const EndpointDeps& d);
void installReadingEndpoints(Service& service, const EndpointDeps& d);
void installAccountEndpoints(Service& service, const EndpointDeps& d);
void installFileEndpoints(Service& service, const EndpointDeps& d);

} // namespace standin
