#pragma once // forbidden: unowned-file
