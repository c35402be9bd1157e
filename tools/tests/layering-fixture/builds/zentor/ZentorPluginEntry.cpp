#include "ZentorAudioProcessor.h" // allowed: product-includes-product (the product's own library)
#include <pluginterfaces/vst2.x/vstfxstore.h> // allowed: framework-includes-ours (anyone includes the framework side)
#include <MarvonParameters.h> // forbidden: product-includes-product
