#pragma once
// Registers the property-shop, artifact, collection and ancient-equipment
// screen classes under the view names of the screen table.
void registerRelicComponents();
