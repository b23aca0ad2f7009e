#pragma once

namespace brelvo {

class ApplicationContext;

// Registers every data-access object under its bean id.
void registerDaoBeans(ApplicationContext& context);

} // namespace brelvo
