#pragma once

// The state blob reader is the plug-in support layer's (<plugin/StateBlobReader.h>). This name
// stays only for the product that still includes the reader from here; it goes once that one
// includes the layer's header.

#include <plugin/StateBlobReader.h>

namespace harvelin::presets
{
using StateBlobReader = harvelin::plugin::StateBlobReader;
} // namespace harvelin::presets
